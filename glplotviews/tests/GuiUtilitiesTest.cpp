// Colours, fonts and rectangles crossing between the plot engine and the
// window layer.
#include <gtest/gtest.h>

#include <string>

#include "glplot/base/OvGeometry.h"
#include "glplot/fonts/FontInfo.h"
#include "glplotviews/GLGuiUtilities.h"
#include "guicomponents/ColourPickerXP.h"
#include "platform/window/GdiObjects.h"

namespace {

// Pins the conversions between the plot engine's values and the Windows ones. Colours go both
// ways: 0x00123456 becomes 0x00563412 and back, while the engine's 0xFFFFFFFF pairs with the
// picker's 0xFF000000 instead of being swapped. SetColor builds on that conversion, returning the
// converted value and also setting the picker's caption. Fonts and rectangles are checked in one
// direction, from engine font to LOGFONT and from RECT to OvRectF.
TEST(GuiUtilities, ColoursExchangeRedAndBlueAndMapTheAutomaticValues) {
  struct Case {
    unsigned engine;
    unsigned long colorRef;
  } cases[] = {{0x00FF0000u, 0x000000FFul}, {0x000000FFu, 0x00FF0000ul}, {0x00123456u, 0x00563412ul},
               {0xFFFFFFFFu, 0xFF000000ul}};
  for (const Case& c : cases) {
    EXPECT_EQ(glguiutilities::EngineToColorRef(c.engine), c.colorRef) << std::hex << c.engine;
    EXPECT_EQ(glguiutilities::ColorRefToEngine(c.colorRef), c.engine) << std::hex << c.colorRef;
  }
}

TEST(GuiUtilities, SetColorShowsNamesAndTheDefaultText) {
  CColourPickerXP picker;
  EXPECT_EQ(glguiutilities::SetColor(&picker, 0x00FF0000u, nullptr), 0x000000FFul);
  EXPECT_EQ(picker.GetColor(), 0x000000FFu);
  CString text;
  picker.GetWindowText(text);
  EXPECT_STREQ(text, "Red");
  EXPECT_EQ(glguiutilities::SetColor(&picker, 0xFFFFFFFFu, "No Color"), 0xFF000000ul);
  picker.GetWindowText(text);
  EXPECT_STREQ(text, "No Color");
  EXPECT_STREQ(picker.GetDefaultText(), "No Color");
  // A colour without a name shows no caption.
  glguiutilities::SetColor(&picker, 0x00123457u, nullptr);
  picker.GetWindowText(text);
  EXPECT_STREQ(text, "");
}

TEST(GuiUtilities, FontInfoToLogFont) {
  OvPlot::FontInfo f;
  f.name = "Arial";
  f.style = OvPlot::BoldItalic;
  f.size = 10;
  LOGFONT lf;
  glguiutilities::FontInfoToLogFont(&lf, nullptr, f);
  // Negative means character height in GDI. 10 points at 96 dots per inch is 10 * 96 / 72 = 13.3,
  // kept as 13.
  EXPECT_EQ(lf.lfHeight, -13);
  EXPECT_EQ(lf.lfWeight, 700);
  EXPECT_EQ(lf.lfItalic, 1);
  EXPECT_EQ(lf.lfUnderline, 0);
  EXPECT_EQ(lf.lfCharSet, 1);
  EXPECT_STREQ(lf.lfFaceName, "Arial");
  f.style = OvPlot::Regular;
  f.name = std::string(40, 'x');
  glguiutilities::FontInfoToLogFont(&lf, nullptr, f);
  EXPECT_EQ(lf.lfWeight, 400);
  EXPECT_EQ(lf.lfItalic, 0);
  // lfFaceName holds 32 characters with the terminating null, so a 40-character name must be cut
  // to 31.
  EXPECT_EQ(std::string(lf.lfFaceName), std::string(31, 'x'));
}

TEST(GuiUtilities, ToRectF) {
  RECT r{10, 20, 110, 70};
  OvPlot::OvRectF out;
  glguiutilities::ToRectF(&out, r);
  EXPECT_FLOAT_EQ(out.Left(), 10);
  EXPECT_FLOAT_EQ(out.Top(), 20);
  // Width comes from the edges, 110 - 10, not from the right edge itself.
  EXPECT_FLOAT_EQ(out.Width(), 100);
  EXPECT_FLOAT_EQ(out.Height(), 50);
}

}  // namespace
