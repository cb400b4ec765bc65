/*
 * Maps the numeric values of plot settings to the texts shown for them, and back. Each setting has
 * a constant array of entries wrapped in a Table, which does the lookups; a macro then writes the
 * public functions that forward to it. Texts come from the language strings or, for time units,
 * from fixed words. A failed lookup of a text gives null, while a failed lookup of a value gives
 * the table's fallback.
 */
#include "plot/window/EnumDisplayTexts.h"

#include <cstring>

#include "utilities/strings/LanguageString.h"

namespace {

// One entry: the value and either a language string or a fixed word.
struct Entry {
  int value;
  // Used only when word is null; entries with a fixed word leave it at 0.
  unsigned int stringId;
  const char* word;
};

// N is part of the type, so a table declared with a count other than its array's length does not
// compile. After adding an entry, change the count as well.
template <std::size_t N>
struct Table {
  const Entry (&entries)[N];
  int fallback;

  // The language string is fetched at each call, not stored when the tables are set up at load
  // time.
  static const char* TextOf(const Entry& e) { return e.word ? e.word : LanguageString::Get(e.stringId); }
  // Goes by place in the list, not by value. Null past the end lets a caller fill a list by
  // counting up: in kTimeUnits position 6 gives "YEARS" and 7 gives null.
  const char* GetString(int position) const {
    if (position < 0 || position >= static_cast<int>(N)) return nullptr;
    return TextOf(entries[position]);
  }
  // Searches by value, so it would still be right if a table were put in another display order.
  const char* ToString(int value) const {
    for (const Entry& e : entries)
      if (e.value == value) return TextOf(e);
    return nullptr;
  }
  // The match is exact and case-sensitive, and language texts are compared as LanguageString
  // returns them at that moment. For time units "HOURS" gives 2, while "hours" or null gives the
  // fallback 0. If two entries had the same text, the first would win.
  int FromString(const char* text) const {
    if (!text) return fallback;
    for (const Entry& e : entries)
      if (std::strcmp(TextOf(e), text) == 0) return e.value;
    return fallback;
  }
};

// In this and the following arrays each value equals its position, though the string IDs follow no
// such order. Reordering entries changes what GetString returns, but not ToString.
const Entry kLineStyles[] = {{0, 12331, nullptr}, {1, 12328, nullptr}, {2, 12327, nullptr},
                             {3, 12330, nullptr}, {4, 12329, nullptr}, {5, 12326, nullptr}};
const Entry kShapes[] = {{0, 12461, nullptr},  {1, 12458, nullptr},  {2, 12453, nullptr},  {3, 12467, nullptr},
                         {4, 12457, nullptr},  {5, 12466, nullptr},  {6, 12468, nullptr},  {7, 12459, nullptr},
                         {8, 12455, nullptr},  {9, 12454, nullptr},  {10, 12465, nullptr}, {11, 12460, nullptr},
                         {12, 12456, nullptr}, {13, 12464, nullptr}, {14, 12462, nullptr}, {15, 12463, nullptr}};
// Fixed words instead of language strings: these texts do not change with the program's language.
const Entry kTimeUnits[] = {{0, 0, "SECONDS"}, {1, 0, "MINUTES"}, {2, 0, "HOURS"}, {3, 0, "DAYS"},
                            {4, 0, "WEEKS"},   {5, 0, "MONTHS"},  {6, 0, "YEARS"}};
const Entry kAnchors[] = {{0, 12206, nullptr}, {1, 12207, nullptr}, {2, 12210, nullptr}, {3, 12204, nullptr},
                          {4, 12213, nullptr}, {5, 12209, nullptr}, {6, 12208, nullptr}, {7, 12212, nullptr},
                          {8, 12211, nullptr}, {9, 12203, nullptr}, {10, 12205, nullptr}};
const Entry kFonts3D[] = {{0, 12279, nullptr},  {1, 12280, nullptr},  {2, 12281, nullptr},  {3, 12282, nullptr},
                          {4, 12283, nullptr},  {5, 12284, nullptr},  {6, 12285, nullptr},  {7, 12286, nullptr},
                          {8, 12288, nullptr},  {9, 12287, nullptr},  {10, 12289, nullptr}, {11, 12292, nullptr},
                          {12, 12291, nullptr}, {13, 12290, nullptr}, {14, 12293, nullptr}, {15, 12294, nullptr},
                          {16, 12295, nullptr}};
const Entry kFillPatterns[] = {{0, 12276, nullptr},  {1, 12277, nullptr},  {2, 12269, nullptr},  {3, 12270, nullptr},
                               {4, 12271, nullptr},  {5, 12275, nullptr},  {6, 12273, nullptr},  {7, 12263, nullptr},
                               {8, 12262, nullptr},  {9, 12268, nullptr},  {10, 12266, nullptr}, {11, 12264, nullptr},
                               {12, 12265, nullptr}, {13, 12267, nullptr}, {14, 12274, nullptr}, {15, 12272, nullptr},
                               {16, 12278, nullptr}};
const Entry kBorders[] = {{0, 12234, nullptr}, {1, 12228, nullptr}, {2, 12227, nullptr}, {3, 12231, nullptr},
                          {4, 12230, nullptr}, {5, 12236, nullptr}, {6, 12235, nullptr}, {7, 12232, nullptr},
                          {8, 12233, nullptr}, {9, 12229, nullptr}};
const Entry kAdjust[] = {{0, 12470, nullptr}, {1, 12471, nullptr}, {2, 12469, nullptr}};

const Table<6> kLineStyleTable{kLineStyles, 0};
const Table<16> kShapeTable{kShapes, 0};
const Table<7> kTimeUnitTable{kTimeUnits, 0};
// Unknown anchor texts fall back to value 9, not to the first entry as in most of the tables.
const Table<11> kAnchorTable{kAnchors, 9};
const Table<17> kFont3DTable{kFonts3D, 13};  // display order; the default is the chart layer's
const Table<17> kFillTable{kFillPatterns, 0};
const Table<10> kBorderTable{kBorders, 0};
const Table<3> kAdjustTable{kAdjust, 0};

}  // namespace

// Defines the three static functions of one enum class by forwarding to its table. The table is
// named directly, so the macro has to be used after the tables and in the same source file.
#define OZ_ENUM_TEXTS(ns, table)                                                     \
  const char* ns::GetString(int position) { return table.GetString(position); } \
  const char* ns::ToString(int value) { return table.ToString(value); }         \
  int ns::FromString(const char* text) { return table.FromString(text); }

OZ_ENUM_TEXTS(LineStyleEnum, kLineStyleTable)
OZ_ENUM_TEXTS(ShapeEnum, kShapeTable)
OZ_ENUM_TEXTS(TimeUnitEnum, kTimeUnitTable)
OZ_ENUM_TEXTS(AnchorEnum, kAnchorTable)
OZ_ENUM_TEXTS(FillPatternEnum, kFillTable)
OZ_ENUM_TEXTS(BorderTypeEnum, kBorderTable)
OZ_ENUM_TEXTS(TextAdjustEnum, kAdjustTable)

#undef OZ_ENUM_TEXTS

// The stored settings keep reading unknown stroke-font texts as 0 (the
// chart layer's FromString); the display position is this table's.
const char* Font3DTypeEnum::GetString(int position) { return kFont3DTable.GetString(position); }
