// The font tab: the four render boxes against the FTGL font types, the
// clicks that move between them, typed sizes, and the handler writing the
// working fonts into the plot texts on Apply and reloading them on Cancel.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "glplot/fonts/FTHandler.h"
#include "glplotviews/dialog/OvSettingsDialog.h"
#include "glplotviews/fonts/FontRenderOptions.h"
#include "glplotviews/fonts/OvFreetypeFontHandler.h"
#include "glplotviews/settings/OvSettingsPropertySheet.h"
#include "platform/window/BasicControls.h"
#include "platform/window/headless/Driver.h"
#include "winframework/dialogs/PropertyPageHelper.h"

namespace {

using OvPlot::BoxState;
// Short names let each row of the type table read like the row of boxes on the page.
constexpr BoxState Off = BoxState::Off, On = BoxState::On, Ind = BoxState::Indeterminate;

// The defaults give a plain Arial of size 10, so a test names only the properties it depends on.
OvPlot::FontInfo Font(OvPlot::FTFontType type, bool billboarded = false, int size = 10, std::string name = "Arial") {
  OvPlot::FontInfo f;
  f.name = name;
  f.type = type;
  f.billboarded = billboarded;
  f.size = size;
  return f;
}

// Checks the mapping in both directions: from font type to boxes, and from boxes back to a type.
TEST(FontRenderOptions, TypeTable) {
  struct Case {
    OvPlot::FTFontType type;
    bool billboarded;
    OvPlot::RenderOptions boxes;  // scalable, rotatable, anti aliased, filled
  } cases[] = {
      {OvPlot::Bitmap, false, {Off, Off, Off, On}},         {OvPlot::Pixmap, false, {Off, Off, On, On}},
      {OvPlot::Outline, false, {On, On, Off, Off}},         {OvPlot::Outline, true, {On, Off, Off, Off}},
      {OvPlot::Polygonal, false, {On, On, Off, On}},        {OvPlot::Polygonal, true, {On, Off, Off, On}},
      {OvPlot::ExtrudePolygon, false, {On, On, Off, On}},   {OvPlot::Texture, false, {On, On, On, On}},
      {OvPlot::Texture, true, {On, Off, On, On}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OvPlot::GetRenderOptions(Font(c.type, c.billboarded)), c.boxes) << c.type << " " << c.billboarded;
    // Back again: every type but ExtrudePolygon comes out as it went in.
    OvPlot::FontInfo f = Font(OvPlot::Bitmap, !c.billboarded);
    // The font starts as a Bitmap with the opposite billboarded flag, so a correct result must
    // have been written and cannot be left over from the start.
    OvPlot::ApplyRenderOptions(c.boxes, f);
    // ExtrudePolygon shows the same four boxes as Polygonal, so the boxes alone cannot lead back
    // to it.
    EXPECT_EQ(f.type, c.type == OvPlot::ExtrudePolygon ? OvPlot::Polygonal : c.type) << c.type;
    // The flag is compared only for scalable rows; for Bitmap and Pixmap the test leaves it open.
    if (c.boxes.scalable == On) {
      EXPECT_EQ(f.billboarded, c.billboarded) << c.type;
    }
  }
}

// Each call leaves a different box undecided: first Scalable, then Filled, then Anti aliased, with
// Rotatable undecided throughout. The font must remain an Outline each time, since the boxes do
// not settle on one type.
TEST(FontRenderOptions, IndeterminateBoxesLeaveTheType) {
  OvPlot::FontInfo f = Font(OvPlot::Outline);
  OvPlot::ApplyRenderOptions({Ind, Ind, Off, On}, f);
  EXPECT_EQ(f.type, OvPlot::Outline);
  OvPlot::ApplyRenderOptions({On, Ind, Off, Ind}, f);
  EXPECT_EQ(f.type, OvPlot::Outline);
  OvPlot::ApplyRenderOptions({Off, Ind, Ind, On}, f);
  EXPECT_EQ(f.type, OvPlot::Outline);
}

// A Bitmap font starts with Filled on. The first pass switches it off before making the font
// scalable and gets Outline; the second leaves it on and gets Polygonal.
TEST(FontPage, ScalableClicksOnABitmapFont) {
  for (bool filled : {false, true}) {
    std::vector<OvPlot::FontInfo> fonts{Font(OvPlot::Bitmap)};
    OvPlot::OvFreetypeFontHandler handler(nullptr, [] { return Font(OvPlot::Bitmap); },
                                          [](const OvPlot::FontInfo&) {}, nullptr, true);
    OvFreetypeFontPage page;
    page.SetFonts(&fonts, {}, true, &handler);
    if (!filled) page.OnFilledClicked();
    page.OnScalableClicked();
    EXPECT_EQ(fonts[0].type, filled ? OvPlot::Polygonal : OvPlot::Outline);
    // Going back to a font that is not scalable gives Bitmap in both passes, and Filled shows on
    // again even where it had been switched off.
    page.OnScalableClicked();
    EXPECT_EQ(fonts[0].type, OvPlot::Bitmap);
    EXPECT_EQ(page.ShownRenderOptions().filled, On);
    EXPECT_EQ(page.ShownRenderOptions().rotatable, Off);
    EXPECT_TRUE(handler.IsChanged());
  }
}

// The false given to both the handler and SetFonts takes away the Scalable and Rotatable choices.
TEST(FontPage, TitleFontsOnlyToggleBitmapAndPixmap) {
  std::vector<OvPlot::FontInfo> fonts{Font(OvPlot::Bitmap)};
  OvPlot::OvFreetypeFontHandler handler(nullptr, [] { return Font(OvPlot::Bitmap); },
                                        [](const OvPlot::FontInfo&) {}, nullptr, false);
  OvFreetypeFontPage page;
  page.SetFonts(&fonts, {}, false, &handler);
  EXPECT_FALSE(page.ScalableEnabled());
  // Clicks on the two boxes that are not available must leave the font as it is, even when the
  // click methods are called directly.
  page.OnScalableClicked();
  page.OnRotatableClicked();
  EXPECT_EQ(fonts[0].type, OvPlot::Bitmap);
  page.OnAntiAliasedClicked();
  EXPECT_EQ(fonts[0].type, OvPlot::Pixmap);
  page.OnAntiAliasedClicked();
  EXPECT_EQ(fonts[0].type, OvPlot::Bitmap);
}

// The two fonts agree on size and style but differ in name and type, so the page has both shared
// and mixed values to show.
TEST(FontPage, SelectionShowsAgreementAndTypedSizes) {
  std::vector<OvPlot::FontInfo> fonts{Font(OvPlot::Bitmap, false, 12, "Arial"),
                                      Font(OvPlot::Pixmap, false, 12, "Courier New")};
  OvPlot::OvFreetypeFontHandler handler(nullptr, [] { return Font(OvPlot::Bitmap); },
                                        [](const OvPlot::FontInfo&) {}, nullptr, true);
  OvFreetypeFontPage page;
  page.SetFonts(&fonts, {}, true, &handler);
  EXPECT_EQ(page.ShownName(), "");
  EXPECT_EQ(page.ShownSize(), "12");
  EXPECT_EQ(page.ShownStyle(), "Regular");
  // Bitmap has this box off and Pixmap has it on, so together they show it undecided.
  EXPECT_EQ(page.ShownRenderOptions().antiAliased, Ind);
  EXPECT_FALSE(page.IsChanged());  // showing values never marks a change

  // Zero, negative, empty and non-numeric texts are ignored, and so is a number with trailing
  // letters. None of them may mark the page as changed.
  for (const char* ignored : {"0", "abc", "-3", "", "12x"}) {
    page.OnSizeText(ignored);
    EXPECT_FALSE(page.IsChanged()) << ignored;
  }
  // A valid size goes to each selected font, not only the first.
  page.OnSizeText("13");
  EXPECT_EQ(fonts[0].size, 13);
  EXPECT_EQ(fonts[1].size, 13);
  EXPECT_TRUE(page.IsChanged());
}

// The local header stands for the plot text: the handler reads it through the getter and writes it
// through the setter. The target is a second font that Apply must fill as well.
TEST(FontHandler, ApplyWritesTheTextsAndCancelReloadsThem) {
  BasePropertyPageHelper helper;
  OvPlot::FontInfo header = Font(OvPlot::Bitmap, false, 10, "Arial");
  OvPlot::FontInfo target;
  int setterCalls = 0;
  OvPlot::OvFreetypeFontHandler handler(
      &target, [&] { return header; },
      [&](const OvPlot::FontInfo& f) {
        header = f;
        ++setterCalls;
      },
      &helper, false);
  OvSettingsPropertySheet sheet;
  sheet.ChangePropertiesHandler(&handler, {{"Header", -1}});
  ASSERT_EQ(sheet.GetPageCount(), 1);
  OvFreetypeFontPage* page = handler.GetFontPage();
  page->OnStyleSelected("Bold Italic");
  EXPECT_EQ(header.style, OvPlot::Regular);  // only the working copy
  EXPECT_TRUE(handler.ApplyChanges());
  EXPECT_EQ(header.style, OvPlot::BoldItalic);
  EXPECT_EQ(target.style, OvPlot::BoldItalic);
  // One Apply writes the text exactly once.
  EXPECT_EQ(setterCalls, 1);

  // This edit comes after the Apply and is never applied, so clearing must bring the working font
  // back to Arial while the text has kept that name all along.
  page->OnNameSelected("Courier New");
  handler.ClearChanges();
  EXPECT_EQ(header.name, "Arial");
  EXPECT_EQ(handler.WorkingFonts()[0].name, "Arial");
  // No connection to the helper may remain once the changes are cleared.
  EXPECT_EQ(helper.Connected(), 0);
  // Moves the sheet to the dummy handler before the local handler is destroyed.
  sheet.ChangePropertiesHandler(OvPlot::DummyPropertiesHandler::Instance(), {});
}

// The font tab as the settings dialog shows it: its lists filled, the
// selection's font shown in them and in the boxes, and the controls editing
// the working font.
TEST(FontPage, TheTabShowsTheFontInItsControlsAndTheControlsEditIt) {
  ui::test::Driver driver;
  BasePropertyPageHelper helper;
  // Size 4 is deliberate: it is not in the size list, yet it is the beginning of the entry "48".
  OvPlot::FontInfo live = Font(OvPlot::Pixmap, false, 4, "Arial");
  OvPlot::OvFreetypeFontHandler handler(nullptr, [&] { return live; }, [&](const OvPlot::FontInfo& f) { live = f; },
                                        &helper, false);
  struct OneHandler : OvPropertyHandlerAdder {
    std::shared_ptr<OvPlot::OvSettingsHandler> handler;
    void AddProperties(OvSettingsDialog* dialog) override { dialog->AddSettingsHandler("Header", handler); }
    std::string GetPreferredActiveHandler() override { return "Header"; }
  } view;
  // The handler is a local variable, so the shared pointer gets a deleter that does nothing; the
  // default one would delete an object on the stack.
  view.handler = std::shared_ptr<OvPlot::OvSettingsHandler>(&handler, [](OvPlot::OvSettingsHandler*) {});
  auto dialog = std::make_unique<OvSettingsDialog>();
  dialog->ShowDialog(&view, "");
  OvFreetypeFontPage& page = *handler.GetFontPage();
  ASSERT_TRUE(page.GetSafeHwnd()) << "the font tab has no window";

  auto& styles = driver.Get<CComboBox>(page, IDC_FONT_STYLE);
  auto& sizes = driver.Get<CComboBox>(page, IDC_FONT_SIZE);
  auto& names = driver.Get<CComboBox>(page, IDC_FONT_NAME);
  auto text = [](CComboBox& list, int i) {
    CString t;
    list.GetLBText(i, t);
    return std::string(t);
  };
  ASSERT_EQ(styles.GetCount(), 4);
  EXPECT_EQ(text(styles, 3), "Bold Italic");
  ASSERT_EQ(sizes.GetCount(), 16);
  EXPECT_EQ(text(sizes, 0), "7");
  EXPECT_EQ(text(sizes, 15), "48");
  // The expected count is taken from the font handler itself, so the test does not depend on which
  // fonts are installed.
  int families = 0;
  for (auto f = OvPlot::FTHandler::Instance()->begin(); f != OvPlot::FTHandler::Instance()->end(); ++f) ++families;
  EXPECT_EQ(names.GetCount(), families) << "one entry per font family";

  // The font: Regular, a size of 4 typed (not "48" chosen), a Pixmap font
  // whose Scalable and Rotatable boxes a title cannot use.
  EXPECT_EQ(styles.GetCurSel(), 0);
  // A search by prefix would have selected "48" here. Nothing may be selected, and the edit field
  // must show the 4.
  EXPECT_EQ(sizes.GetCurSel(), -1);
  CString typed;
  sizes.GetWindowText(typed);
  EXPECT_STREQ(typed, "4");
  struct Box {
    UINT id;
    int check;
    bool enabled;
  };
  // The boxes follow from a Pixmap font: Anti aliased and Filled are on. Scalable and Rotatable
  // are off and also disabled, because the handler was made with false as its last argument.
  for (const Box& b : {Box{IDC_FONT_SCALABLE, BST_UNCHECKED, false}, Box{IDC_FONT_ROTATABLE, BST_UNCHECKED, false},
                       Box{IDC_FONT_ANTI_ALIASED, BST_CHECKED, true}, Box{IDC_FONT_FILLED, BST_CHECKED, true}}) {
    auto& box = driver.Get<CButton>(page, b.id);
    EXPECT_EQ(box.GetCheck(), b.check) << b.id;
    EXPECT_EQ(box.IsWindowEnabled() != FALSE, b.enabled) << b.id;
  }
  CString sample;
  page.GetDlgItem(IDC_FONT_SAMPLE)->GetWindowText(sample);
  EXPECT_STREQ(sample, "AaBbYyZz");
  EXPECT_FALSE(handler.IsChanged()) << "showing the font is no edit";

  // The controls edit the working font only, until Apply.
  driver.ChooseComboEntry(page, IDC_FONT_STYLE, 1);
  // Entry 6 of the size list is 14, as the check of the working size below shows.
  driver.ChooseComboEntry(page, IDC_FONT_SIZE, 6);
  // Switching Anti aliased off turns the Pixmap font into a Bitmap.
  driver.Click(page, IDC_FONT_ANTI_ALIASED);
  EXPECT_EQ(driver.Get<CButton>(page, IDC_FONT_ANTI_ALIASED).GetCheck(), BST_UNCHECKED);
  const OvPlot::FontInfo& working = handler.WorkingFonts()[0];
  EXPECT_EQ(working.style, OvPlot::Bold);
  EXPECT_EQ(working.size, 14);
  EXPECT_EQ(working.type, OvPlot::Bitmap);
  // The live font still has its old size, although the working font has already changed.
  EXPECT_EQ(live.size, 4);
  EXPECT_TRUE(handler.IsChanged());
  // Applies through the dialog this time, so the path from the dialog through the handler to the
  // setter is covered too.
  EXPECT_TRUE(dialog->OnApply());
  EXPECT_EQ(live.style, OvPlot::Bold);
  EXPECT_EQ(live.size, 14);
  EXPECT_EQ(live.type, OvPlot::Bitmap);
  // Detaches the dialog from the view and handler, which are locals of this test.
  dialog->ClearPropertiesHandler();
}

}  // namespace
