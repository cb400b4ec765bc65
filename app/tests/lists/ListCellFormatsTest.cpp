/*
 * Compares the shared table of list cell formats with a written-out copy of its expected contents,
 * then checks that changing a copied format leaves the table alone and that entry numbers outside
 * the table get the value cell. Colours are checked both through the colour table and as literal
 * numbers, so a change in either place shows up here. A separate test at the end covers how file
 * extensions are sorted into template pages and settings files.
 */
#include <gtest/gtest.h>

#include "app/core/ColorTable.h"
#include "app/lists/ListCellFormats.h"
#include "platform/toolkit/commandbars/XTPPaintManager.h"

namespace {

struct Expected {
  int entry;
  FieldDef::FieldType type;
  FieldDef::Adjustments adjustment;
  // A colour-table entry, or a literal colour when literal.
  unsigned long background;
  // Chooses how background is read. Entry 0 has false and 11, meaning colours[11]; entry 23 has
  // true and 0xBFBFFF, the colour itself, in the blue-green-red byte order of COLORREF.
  bool literal;
  StandardFont::FontType font;
  unsigned long text;
};

const auto kText = FieldDef::TextField;
const auto kLeft = FieldDef::AdjustLeft;
const auto kRight = FieldDef::AdjustRight;
const auto kFont = StandardFont::Message;

// Each row carries its entry number, which is used for the lookup and printed on failure.
const Expected kTable[] = {
    {0, kText, kRight, 11, false, StandardFont::CourierLight9, 0},
    {1, kText, kLeft, 12, false, kFont, 0x5C5C5C},
    {2, kText, kLeft, 13, false, kFont, 0},
    {3, kText, kLeft, 14, false, kFont, 0},
    {4, kText, kLeft, 18, false, kFont, 0},
    {5, kText, kLeft, 19, false, kFont, 0},
    {6, kText, kLeft, 15, false, kFont, 0},
    {7, kText, kLeft, 21, false, kFont, 0},
    {8, kText, kLeft, 17, false, kFont, 0},
    {9, kText, kLeft, 20, false, kFont, 0},
    {10, kText, kLeft, 21, false, kFont, 0},
    {11, kText, kLeft, 24, false, kFont, 0},
    {12, kText, kLeft, 27, false, kFont, 0},
    {13, kText, kLeft, 22, false, kFont, 0},
    {14, kText, kLeft, 25, false, kFont, 0},
    {15, kText, kLeft, 23, false, kFont, 0},
    {16, kText, kLeft, 26, false, kFont, 0},
    {17, kText, kLeft, 28, false, kFont, 0},
    {18, kText, kLeft, 29, false, kFont, 0},
    {19, kText, kLeft, 30, false, kFont, 0},
    {20, FieldDef::StaticNumberField, kRight, 32, false, kFont, 0},
    {21, FieldDef::StaticField, kLeft, 31, false, kFont, 0},
    {22, FieldDef::StaticField, kLeft, 32, false, kFont, 0},
    {23, FieldDef::StaticField, kLeft, 0xBFBFFF, true, kFont, 0},
    {24, kText, kRight, 0xFFFFFF, true, kFont, 0},
    {25, FieldDef::StaticField, kRight, 0xFFFFFF, true, kFont, 0},
    {26, FieldDef::StaticField, kRight, 0xDEDEDE, true, kFont, 0},
};

TEST(ListCellFormatsTest, TheTwentySevenEntries) {
  // Stops the build when the number of rows here and the number of formats differ, so a new format
  // needs a row in kTable.
  static_assert(sizeof kTable / sizeof kTable[0] == kListCellFormatCount);
  const COLORREF* colours = GetColorTable();
  for (const Expected& e : kTable) {
    const FieldDef& def = GetListCellFormat(e.entry);
    EXPECT_EQ(def.GetType(), e.type) << e.entry;
    EXPECT_EQ(def.GetAdjustment(), e.adjustment) << e.entry;
    EXPECT_EQ(def.GetColor(), e.literal ? e.background : colours[e.background]) << e.entry;
    EXPECT_EQ(def.GetFont(), e.font) << e.entry;
    EXPECT_EQ(def.GetTextColor(), e.text) << e.entry;
    EXPECT_EQ(def.GetHorizontalLineStyle(), StandardPen::LightGray) << e.entry;
    EXPECT_EQ(def.GetVerticalLineStyle(), StandardPen::LightGray) << e.entry;
    EXPECT_EQ(def.GetComboSettings(), nullptr) << e.entry;
    EXPECT_FALSE(def.IsMarked()) << e.entry;
  }
  // The lightened entries, from the colours they lighten.
  EXPECT_EQ(GetListCellFormat(3).GetColor(), CXTPDrawHelpers::LightenColor(125, 0x379B00));
  // Entries 3, 11 and 20 are checked twice. Entry 11 must equal colours[24] in the loop above and
  // also the lightened 0x00C0C0 here, which ties the colour table to the lightening function.
  EXPECT_EQ(GetListCellFormat(11).GetColor(), CXTPDrawHelpers::LightenColor(150, 0x00C0C0));
  EXPECT_EQ(GetListCellFormat(20).GetColor(), CXTPDrawHelpers::LightenColor(150, 0xD58E53));
  // The literal entries equal the colour-table entries they stand beside.
  EXPECT_EQ(GetListCellFormat(23).GetColor(), colours[11]);
  // The loop compared entry 26 with the literal 0xDEDEDE, so this line also fixes colours[12] to
  // that value.
  EXPECT_EQ(GetListCellFormat(26).GetColor(), colours[12]);
}

TEST(ListCellFormatsTest, ACopyChangesOnlyItsTypeAndNeverTheTable) {
  for (int entry = 0; entry < kListCellFormatCount; ++entry) {
    // Held by value: a reference would follow the table, and the last comparison in the loop would
    // then compare the entry with itself.
    const FieldDef before(GetListCellFormat(entry));
    FieldDef copy = CopyListCellFormat(entry, FieldDef::StaticField);
    EXPECT_EQ(copy.GetType(), FieldDef::StaticField) << entry;
    EXPECT_EQ(copy.GetAdjustment(), before.GetAdjustment()) << entry;
    EXPECT_EQ(copy.GetColor(), before.GetColor()) << entry;
    EXPECT_EQ(copy.GetTextColor(), before.GetTextColor()) << entry;
    EXPECT_EQ(copy.GetFont(), before.GetFont()) << entry;
    // If the copy shared its data with the table, this new colour would show up in the entry read
    // back next.
    copy.SetColor(0x123456);
    EXPECT_EQ(GetListCellFormat(entry), before) << entry;
  }
  // Outside the table: the value cell.
  EXPECT_EQ(GetListCellFormat(-1), GetListCellFormat(24));
  // The count is the first number past the end, as the last entry is count - 1.
  EXPECT_EQ(GetListCellFormat(kListCellFormatCount), GetListCellFormat(24));
}

}  // namespace

#include "app/lists/StartupValues.h"

namespace {

// Each extension is checked against both functions. "html5" shows that the whole text must match
// and not just its start, and a null pointer counts as neither kind.
TEST(StartupValuesTest, ExtensionsAreComparedWithoutCase) {
  const struct {
    const char* extension;
    bool page, settings;
  } cases[] = {{"htm", true, false},  {"HTML", true, false},   {"OzTemplate", true, false}, {"mht", true, false},
               {"MHTML", true, false}, {"xml", false, true},    {"XML", false, true},        {"ozapplication", false, false},
               {"", false, false},     {"html5", false, false}, {nullptr, false, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(IsTemplatePageExtension(c.extension), c.page) << (c.extension ? c.extension : "(null)");
    EXPECT_EQ(IsSettingsFileExtension(c.extension), c.settings) << (c.extension ? c.extension : "(null)");
  }
}

}  // namespace
