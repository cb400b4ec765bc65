/*
 * Maps chart enumeration values to display texts and back. Two private tables hold language string
 * numbers, and the texts are fetched on each call, so both directions follow what LanguageString
 * returns at that moment. Lookups out of range give null, while a text that matches nothing falls
 * back to a default value.
 */
#include "plot/chart/ChartEnums.h"

#include <cstring>

#include "utilities/strings/LanguageString.h"

namespace {

// Language string of each Font3DTypeEnum value, in value order.
constexpr unsigned kFont3DTypeTexts[Font3DTypeEnum::Count] = {12279, 12280, 12281, 12282, 12283, 12284,
                                                               12285, 12286, 12288, 12287, 12289, 12292,
                                                               12291, 12290, 12293, 12294, 12295};

// Pairs a text with its value, so a display position need not equal the enumeration value;
// GetString goes by position, ToString and FromString search by value or text.
struct RotationRow {
  unsigned text;
  RotationEnum::TextRotation value;
};
constexpr RotationRow kRotationRows[RotationEnum::Count] = {
    {12449, RotationEnum::None}, {12447, RotationEnum::Rotate90}, {12448, RotationEnum::Rotate270}};

// Null on either side is no match, even null against null, so a missing language text is never
// taken for a found one.
bool SameText(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

}  // namespace

const char* Font3DTypeEnum::ToString(int value) {
  if (value < 0 || value >= Count) return nullptr;
  return LanguageString::Get(kFont3DTypeTexts[value]);
}

int Font3DTypeEnum::FromString(const char* text) {
  for (int value = 0; value < Count; ++value)
    if (SameText(text, LanguageString::Get(kFont3DTypeTexts[value]))) return value;
  // A name of no stroke font (a stored setting written otherwise) gets the
  // chart's usual one.
  return RomanDuplex;
}

const char* TimeUnit::ToString(int value) {
  // Fixed words, not language strings; their order must follow the values 0 to 6.
  static const char* const kTexts[] = {"SECONDS", "MINUTES", "HOURS", "DAYS", "WEEKS", "MONTHS", "YEARS"};
  if (value < 0 || value > 6) return nullptr;
  return kTexts[value];
}

const char* RotationEnum::GetString(int position) {
  if (position < 0 || position >= Count) return nullptr;
  return LanguageString::Get(kRotationRows[position].text);
}

const char* RotationEnum::ToString(TextRotation value) {
  for (const RotationRow& row : kRotationRows)
    if (row.value == value) return LanguageString::Get(row.text);
  return nullptr;
}

RotationEnum::TextRotation RotationEnum::FromString(const char* text) {
  for (const RotationRow& row : kRotationRows)
    if (SameText(text, LanguageString::Get(row.text))) return row.value;
  return None;
}
