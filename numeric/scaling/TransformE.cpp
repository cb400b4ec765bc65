/*
 * Gives each transformation code its display name and its generic formula. The default texts are
 * registered as resources during static initialization, and both getters go through one lookup
 * that asks the language table first and falls back to the resource of the same text. Two arrays
 * indexed by code hold the resource numbers for that fallback, so they must list the same ids in
 * the same order as the two language tables.
 */
#include "numeric/scaling/TransformE.h"

#include "platform/win/Resources.h"
#include "utilities/strings/LanguageString.h"

namespace {

const OvStringResource kTransformStrings[] = {
    {10087, "None"},
    {10088, "Linear"},
    {10089, "Log"},
    {10090, "NegLog"},
    {10091, "Logit"},
    {10092, "Exponential"},
    {10093, "Power"},
    {10094, "C1*X+C2"},
    {10095, "10LOG(C1*X+C2)"},
    {10096, "-10LOG(C1*X+C2)"},
    {10097, "10LOG((X-C1)/(C2-X))"},
    {10098, "e^(C1*X+C2)"},
    {10099, "(C1*X+C2)^C3"},
};
const OvStringResourceRegistrar kRegisterTransformStrings(kTransformStrings,
                                                          sizeof kTransformStrings / sizeof kTransformStrings[0]);

constexpr unsigned kNull = OvLanguageStringVector::NullEntry;
constexpr unsigned kEmpty = OvLanguageStringVector::EmptyEntry;
constexpr int kNumCodes = 8;
constexpr unsigned kNameIds[kNumCodes] = {kNull, 10087, 10088, 10089, 10090, 10091, 10092, 10093};
constexpr unsigned kFormulaIds[kNumCodes] = {kNull, kEmpty, 10094, 10095, 10096, 10097, 10098, 10099};

// Before the language tables are loaded the text comes from the resources
// directly, so that names work from the start.
const char* EntryOf(const OvLanguageStringVector& table, const unsigned* ids, TransformE::Transform k) {
  // The range test has to come first because the code is used as an array index. Linear (2) finds
  // 10088 "Linear" as its name and 10094 "C1*X+C2" as its formula.
  const int index = static_cast<int>(k);
  if (index < 0 || index >= kNumCodes || ids[index] == kNull) return nullptr;
  if (const char* text = table[index]) return text;
  return ids[index] == kEmpty ? "" : LanguageString::Get(ids[index]);
}

}  // namespace

const OvLanguageStringVector TransformE::TransformStrings(kNull, 10087u, 10088u, 10089u, 10090u, 10091u, 10092u,
                                                          10093u, 0u);
const OvLanguageStringVector TransformE::FormulaStrings(kNull, kEmpty, 10094u, 10095u, 10096u, 10097u, 10098u,
                                                        10099u, 0u);

const char* TransformE::GetTransformName(Transform k) { return EntryOf(TransformStrings, kNameIds, k); }

const char* TransformE::GetFormula(Transform k) { return EntryOf(FormulaStrings, kFormulaIds, k); }
