/*
 * Checks the small classes behind the worksheet cells without opening a window: the format of a
 * field, its list of choices, the sorted arrays of fields and sizes, and the matrix of kept texts.
 * The field tests look at which properties an assignment, a copy or a mix-in replaces. The array
 * and matrix tests follow entries through inserting, deleting and scrolling, where an entry is
 * known by its row or column number and not by its place in the array.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "worksheet/model/ComboSettings.h"
#include "worksheet/model/DimensionArray.h"
#include "worksheet/model/FieldArray.h"
#include "worksheet/model/FieldDef.h"
#include "worksheet/model/VWSIDataMatrix.h"

TEST(FieldDefTest, DefaultIsARightAdjustedNumberInTheNumberFont) {
  const FieldDef def;
  EXPECT_EQ(def.GetType(), FieldDef::NumberField);
  EXPECT_EQ(def.GetAdjustment(), FieldDef::AdjustRight);
  EXPECT_EQ(def.GetFont(), StandardFont::CourierLight9);
  EXPECT_EQ(def.GetColor(), 0xFFFFFFu);
  EXPECT_EQ(def.GetTextColor(), 0u);
  EXPECT_EQ(def.GetHorizontalLineStyle(), StandardPen::LightGray);
  EXPECT_EQ(def.GetVerticalLineStyle(), StandardPen::LightGray);
  EXPECT_FALSE(def.IsMarked());
  EXPECT_EQ(def.GetComboSettings(), nullptr);
}

// The choices win over the type, font, adjustment and colours passed beside them: the field ends
// with the combo defaults. Only the line styles and the mark are kept as given.
TEST(FieldDefTest, ConstructedWithChoicesEndsAsAComboField) {
  ComboSettings choices;
  choices.AddSetting("a");
  const FieldDef def(FieldDef::NumberField, StandardFont::MessageBold, FieldDef::AdjustCenter, 0x123456, 0x654321,
                     StandardPen::Dot, StandardPen::Thick, &choices, true);
  EXPECT_EQ(def.GetType(), FieldDef::ComboField);
  EXPECT_EQ(def.GetFont(), StandardFont::Message);
  EXPECT_EQ(def.GetAdjustment(), FieldDef::AdjustLeft);
  EXPECT_EQ(def.GetColor(), 0xFFFFFFu);
  EXPECT_EQ(def.GetTextColor(), 0u);
  EXPECT_EQ(def.GetHorizontalLineStyle(), StandardPen::Dot);
  EXPECT_EQ(def.GetVerticalLineStyle(), StandardPen::Thick);
  EXPECT_TRUE(def.IsMarked());
  ASSERT_NE(def.GetComboSettings(), nullptr);
  EXPECT_STREQ(def.GetComboSettings()->GetSettings(), "a");
}

TEST(FieldDefTest, AssigningATypeSetsItsDefaults) {
  struct Case {
    FieldDef::FieldType type;
    StandardFont::FontType font;
    FieldDef::Adjustments adjustment;
    bool combo;
  };
  const Case cases[] = {
      {FieldDef::StaticField, StandardFont::Message, FieldDef::AdjustCenter, false},
      {FieldDef::StaticNumberField, StandardFont::CourierLight9, FieldDef::AdjustRight, false},
      {FieldDef::ComboField, StandardFont::Message, FieldDef::AdjustLeft, true},
      {FieldDef::TextField, StandardFont::Message, FieldDef::AdjustLeft, false},
      {FieldDef::NumberField, StandardFont::CourierLight9, FieldDef::AdjustRight, false},
  };
  for (const Case& c : cases) {
    FieldDef def;
    // The font and both colours are first set to values that no case expects, so a match below
    // shows that assigning the type wrote them.
    def = StandardFont::Message22Bold;
    def.SetColor(0x112233);
    def.SetTextColor(0x445566);
    def = c.type;
    EXPECT_EQ(def.GetFont(), c.font) << c.type;
    EXPECT_EQ(def.GetAdjustment(), c.adjustment) << c.type;
    EXPECT_EQ(def.GetColor(), 0xFFFFFFu) << c.type;
    EXPECT_EQ(def.GetTextColor(), 0u) << c.type;
    EXPECT_EQ(def.GetComboSettings() != nullptr, c.combo) << c.type;
  }
  // DynamicField is the exception: assigning it leaves the font and colour that were set before.
  FieldDef dynamic;
  dynamic = StandardFont::Message22Bold;
  dynamic.SetColor(0x112233);
  dynamic = FieldDef::DynamicField;
  EXPECT_EQ(dynamic.GetFont(), StandardFont::Message22Bold);
  EXPECT_EQ(dynamic.GetColor(), 0x112233u);
}

TEST(FieldDefTest, ComboChoicesAreEmptiedByTypeTwoAndAddingMakesACombo) {
  FieldDef def;
  def.AddComboSetting("one");
  EXPECT_EQ(def.GetType(), FieldDef::ComboField);
  def.AddComboSetting("two");
  EXPECT_EQ(def.GetComboSettings()->Size(), 2);
  // Assigning the combo type again starts a new choice list, even though the field was a combo
  // already.
  def = FieldDef::ComboField;
  EXPECT_EQ(def.GetComboSettings()->Size(), 0);
}

TEST(FieldDefTest, EqualityIgnoresTheIndexAndEmptyCombosDiffer) {
  FieldDef a, b;
  a.SetIndex(3);
  b.SetIndex(7);
  EXPECT_TRUE(a == b);
  a = FieldDef::ComboField;
  b = FieldDef::ComboField;
  // Two combo fields without choices count as different; they become equal once both lists hold
  // the same text.
  EXPECT_FALSE(a == b);
  a.AddComboSetting("x");
  b.AddComboSetting("x");
  EXPECT_TRUE(a == b);
  b.SetMarked(true);
  EXPECT_FALSE(a == b);
}

// A copy owns its own list: destroying either leaves the other usable.
TEST(FieldDefTest, CopiesOwnTheirChoiceLists) {
  auto* original = new FieldDef();
  original->AddComboSetting("kept");
  FieldDef copy(*original);
  FieldDef assigned;
  assigned = *original;
  delete original;
  EXPECT_STREQ(copy.GetComboSettings()->GetSettings(), "kept");
  copy.AddComboSetting("more");
  EXPECT_STREQ(assigned.GetComboSettings()->GetSettings(), "kept");
}

TEST(FieldDefTest, MixInTakesTheTypeAlwaysAndOtherFieldsByFlag) {
  FieldDef other;
  other = FieldDef::TextField;
  other.SetColor(0x0000FF);
  other.SetTextColor(0x00FF00);
  other.SetMarked(true);
  FieldDef def;
  def.MixIn(&other, FieldDef::MixColor);
  EXPECT_EQ(def.GetType(), FieldDef::TextField);
  EXPECT_EQ(def.GetColor(), 0x0000FFu);
  EXPECT_EQ(def.GetTextColor(), 0u);
  EXPECT_FALSE(def.IsMarked());
  // The type changed to TextField, but its default font did not come with it. MixIn copies the
  // type alone and takes the font only when the flags ask for it.
  EXPECT_EQ(def.GetFont(), StandardFont::CourierLight9);
  def.MixIn(&other, 0xFF);
  EXPECT_TRUE(def.IsMarked());
  EXPECT_EQ(def.GetFont(), StandardFont::Message);
}

TEST(ComboSettingsTest, ChoicesLookupAndCopyOnWrite) {
  ComboSettings list;
  list.AddSetting("Alpha");
  list.AddSetting("Beta");
  EXPECT_STREQ(list.GetSettings(), "Alpha\tBeta");
  // Choices count from 1. Number 0 gives the first choice as well, and a number past the end gives
  // an empty text.
  EXPECT_EQ(list.GetSetting(2), "Beta");
  EXPECT_EQ(list.GetSetting(0), "Alpha");
  EXPECT_EQ(list.GetSetting(3), "");
  // The lookup ignores case but needs the whole text, so "bet" is not found and gives 0.
  EXPECT_EQ(list.GetIndex("beta"), 2);
  EXPECT_EQ(list.GetIndex("bet"), 0);

  // Given a writable buffer, the lookup drops the blanks and the tab around the text and writes
  // back the spelling used in the list.
  char text[] = "  aLPHA \t";
  EXPECT_EQ(list.GetIndex(text), 1);
  EXPECT_STREQ(text, "Alpha");

  char* out = nullptr;
  list.GetSetting(2, &out);
  ASSERT_NE(out, nullptr);
  EXPECT_STREQ(out, "Beta");
  // The pointer still holds the text of choice 2 here, so this shows that a number out of range
  // resets it to null.
  list.GetSetting(5, &out);
  EXPECT_EQ(out, nullptr);

  ComboSettings copy(list);
  EXPECT_EQ(copy.GetSettings(), list.GetSettings());
  // Adding to the copy and then clearing it must leave the list it was copied from with its two
  // choices.
  copy.AddSetting("Gamma");
  EXPECT_STREQ(list.GetSettings(), "Alpha\tBeta");
  EXPECT_STREQ(copy.GetSettings(), "Alpha\tBeta\tGamma");
  copy.Clear();
  EXPECT_EQ(copy.Size(), 0);
  EXPECT_EQ(list.Size(), 2);
  EXPECT_FALSE(ComboSettings() == ComboSettings());
}

TEST(ComboSettingsTest, BuiltFromAnArraySkipsElementZero) {
  char zero[] = "never", one[] = "a", two[] = "b";
  char* items[] = {zero, one, two};
  // The count leaves out element 0, so a count of 2 reads elements 1 and 2 and the array needs
  // three.
  const ComboSettings list(items, 2);
  EXPECT_STREQ(list.GetSettings(), "a\tb");
  EXPECT_STREQ(ComboSettings(items, 0).GetSettings(), "");
  const ComboSettings fromVector(std::vector<CString>{"x", "y", "z"});
  EXPECT_EQ(fromVector.Size(), 3);
  EXPECT_STREQ(fromVector.GetSettings(), "x\ty\tz");
}

TEST(FieldArrayTest, SortedInsertContractAndScroll) {
  FieldArray array;
  FieldDef def;
  for (int i : {7, 5, 9, 6, 10}) {
    // The colour repeats the row number, so that a field can still be recognised after it has
    // moved.
    def.SetColor(static_cast<unsigned long>(i));
    array.AddField(i, &def);
  }
  // The fields were added out of order but are kept sorted as 5, 6, 7, 9, 10. Places count from 1,
  // so row 5 is at 1 and row 10 at 5.
  EXPECT_EQ(array.GetArrayIndexByIndex(5), 1);
  EXPECT_EQ(array.GetArrayIndexByIndex(10), 5);
  EXPECT_EQ(array.GetField(8), nullptr);

  // Rows 5-10 scrolled by 2: row 7 moves to 5, rows 5 and 6 go.
  FieldArray scrolledUp;
  FieldArray scrolledDown;
  for (int i : {5, 6, 7, 9, 10}) {
    def.SetColor(static_cast<unsigned long>(i));
    scrolledUp.AddField(i, &def);
    scrolledDown.AddField(i, &def);
  }
  scrolledUp.Scroll(5, 10, 2);
  ASSERT_NE(scrolledUp.GetField(5), nullptr);
  EXPECT_EQ(scrolledUp.GetField(5)->GetColor(), 7u);
  EXPECT_EQ(scrolledUp.GetField(7)->GetColor(), 9u);
  EXPECT_EQ(scrolledUp.GetField(8)->GetColor(), 10u);
  EXPECT_EQ(scrolledUp.GetNumFields(), 3);
  // A negative distance moves down: 5, 6 and 7 go to 7, 8 and 9, while 9 and 10 would land on 11
  // and 12, outside the range, and are dropped.
  scrolledDown.Scroll(5, 10, -2);
  EXPECT_EQ(scrolledDown.GetField(9)->GetColor(), 7u);
  EXPECT_EQ(scrolledDown.GetField(7)->GetColor(), 5u);
  EXPECT_EQ(scrolledDown.GetField(8)->GetColor(), 6u);
  EXPECT_EQ(scrolledDown.GetNumFields(), 3);

  FieldArray contracted;
  for (int i : {2, 3, 4, 8}) contracted.AddField(i, &def);
  // Removing two rows from row 3 on takes out 3 and 4 and moves 8 to 6.
  contracted.Contract(3, 2);
  EXPECT_NE(contracted.GetField(2), nullptr);
  EXPECT_NE(contracted.GetField(6), nullptr);
  EXPECT_EQ(contracted.GetNumFields(), 2);
  // Three rows inserted at row 2 move the field in row 2 itself, so 2 becomes 5 and 6 becomes 9.
  contracted.Expand(2, 3);
  EXPECT_NE(contracted.GetField(5), nullptr);
  EXPECT_NE(contracted.GetField(9), nullptr);
}

TEST(DimensionArrayTest, SizesDefaultsAndTheLargestSize) {
  DimensionArray sizes;
  sizes.SetDefaultSize(60);
  sizes.SetSize(2, 100);
  sizes.SetSize(4, 80);
  EXPECT_EQ(sizes.GetSize(2), 100);
  EXPECT_EQ(sizes.GetSize(3), 60);
  EXPECT_EQ(sizes.GetMaxSize(), 100);
  // Entry 2 held the largest size. Once it goes, the largest has to be found again among the rest,
  // and the 80 moves from entry 4 to entry 3.
  sizes.Contract(2, 1);
  EXPECT_EQ(sizes.GetMaxSize(), 80);
  EXPECT_EQ(sizes.GetSize(3), 80);
  sizes.Contract(3, 1);
  EXPECT_EQ(sizes.GetMaxSize(), 60);  // never below the default
  EXPECT_EQ(sizes.GetNumFieldDefs(), 0);
}

TEST(VWSIDataMatrixTest, KeptTextsMoveWithRowsAndColumns) {
  VWSIDataMatrix kept;
  kept.SetData(2, 3, "note");
  EXPECT_STREQ(kept.GetData(2, 3), "note");
  // The column comes before the row, so the swapped pair names another cell and gives null, not an
  // empty text.
  EXPECT_EQ(kept.GetData(3, 2), nullptr);
  // The text goes from row 3 to 5 and from column 2 to 3; deleting column 1 and row 1 then brings
  // it to column 2, row 4.
  kept.AddRow(1, 2);
  EXPECT_STREQ(kept.GetData(2, 5), "note");
  kept.AddColumn(2, 1);
  EXPECT_STREQ(kept.GetData(3, 5), "note");
  kept.DeleteColumn(1, 1);
  kept.DeleteRow(1, 1);
  EXPECT_STREQ(kept.GetData(2, 4), "note");
  kept.DeleteRow(4, 1);
  EXPECT_EQ(kept.GetData(2, 4), nullptr);
}
