// The font tab: the four render boxes against the FTGL font types, the
// clicks that move between them, typed sizes, and the handler writing the
// working fonts into the plot texts on Apply and reloading them on Cancel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "glplotviews/fonts/FontRenderOptions.h"
#include "glplotviews/fonts/OvFreetypeFontHandler.h"
#include "glplotviews/settings/OvSettingsPropertySheet.h"
#include "winframework/dialogs/PropertyPageHelper.h"

namespace {

using OvPlot::BoxState;
constexpr BoxState Off = BoxState::Off, On = BoxState::On, Ind = BoxState::Indeterminate;

OvPlot::FontInfo Font(OvPlot::FTFontType type, bool billboarded = false, int size = 10, std::string name = "Arial") {
  OvPlot::FontInfo f;
  f.name = name;
  f.type = type;
  f.billboarded = billboarded;
  f.size = size;
  return f;
}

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
    OvPlot::ApplyRenderOptions(c.boxes, f);
    EXPECT_EQ(f.type, c.type == OvPlot::ExtrudePolygon ? OvPlot::Polygonal : c.type) << c.type;
    if (c.boxes.scalable == On) {
      EXPECT_EQ(f.billboarded, c.billboarded) << c.type;
    }
  }
}

TEST(FontRenderOptions, IndeterminateBoxesLeaveTheType) {
  OvPlot::FontInfo f = Font(OvPlot::Outline);
  OvPlot::ApplyRenderOptions({Ind, Ind, Off, On}, f);
  EXPECT_EQ(f.type, OvPlot::Outline);
  OvPlot::ApplyRenderOptions({On, Ind, Off, Ind}, f);
  EXPECT_EQ(f.type, OvPlot::Outline);
  OvPlot::ApplyRenderOptions({Off, Ind, Ind, On}, f);
  EXPECT_EQ(f.type, OvPlot::Outline);
}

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
    page.OnScalableClicked();
    EXPECT_EQ(fonts[0].type, OvPlot::Bitmap);
    EXPECT_EQ(page.ShownRenderOptions().filled, On);
    EXPECT_EQ(page.ShownRenderOptions().rotatable, Off);
    EXPECT_TRUE(handler.IsChanged());
  }
}

TEST(FontPage, TitleFontsOnlyToggleBitmapAndPixmap) {
  std::vector<OvPlot::FontInfo> fonts{Font(OvPlot::Bitmap)};
  OvPlot::OvFreetypeFontHandler handler(nullptr, [] { return Font(OvPlot::Bitmap); },
                                        [](const OvPlot::FontInfo&) {}, nullptr, false);
  OvFreetypeFontPage page;
  page.SetFonts(&fonts, {}, false, &handler);
  EXPECT_FALSE(page.ScalableEnabled());
  page.OnScalableClicked();
  page.OnRotatableClicked();
  EXPECT_EQ(fonts[0].type, OvPlot::Bitmap);
  page.OnAntiAliasedClicked();
  EXPECT_EQ(fonts[0].type, OvPlot::Pixmap);
  page.OnAntiAliasedClicked();
  EXPECT_EQ(fonts[0].type, OvPlot::Bitmap);
}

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
  EXPECT_EQ(page.ShownRenderOptions().antiAliased, Ind);
  EXPECT_FALSE(page.IsChanged());  // showing values never marks a change

  for (const char* ignored : {"0", "abc", "-3", "", "12x"}) {
    page.OnSizeText(ignored);
    EXPECT_FALSE(page.IsChanged()) << ignored;
  }
  page.OnSizeText("13");
  EXPECT_EQ(fonts[0].size, 13);
  EXPECT_EQ(fonts[1].size, 13);
  EXPECT_TRUE(page.IsChanged());
}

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
  EXPECT_EQ(setterCalls, 1);

  page->OnNameSelected("Courier New");
  handler.ClearChanges();
  EXPECT_EQ(header.name, "Arial");
  EXPECT_EQ(handler.WorkingFonts()[0].name, "Arial");
  EXPECT_EQ(helper.Connected(), 0);
  sheet.ChangePropertiesHandler(OvPlot::DummyPropertiesHandler::Instance(), {});
}

}  // namespace
