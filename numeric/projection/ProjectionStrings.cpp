/*
 * Supplies the progress and error texts of the projection fitters. The table pairs each identifier
 * with its built-in text and is registered during static initialisation; Get then looks texts up
 * by identifier, and both formatters start from what Get returns.
 */
#include "numeric/projection/ProjectionStrings.h"

#include <string>

#include "platform/win/Resources.h"
#include "utilities/strings/LanguageString.h"
#include "utilities/strings/OvString.h"

namespace {

const OvStringResource kProjectionStrings[] = {
    {ProjectionStrings::PCComponent, "PC Component %i"},
    {ProjectionStrings::PLSComponent, "PLS Component %i"},
    {ProjectionStrings::PCComponentAborted, "PC component aborted."},
    {ProjectionStrings::CVRoundRows, "CV round %i1% of %i2% (rows)"},
    {ProjectionStrings::CVRoundColumns, "CV round %i1% of %i2% (columns)"},
    {ProjectionStrings::XYCorrelationZero,
     "The correlation between X and Y is zero or almost zero.\nThe component cannot be computed."},
    {ProjectionStrings::PLSComponentAborted, "PLS component aborted."},
    {ProjectionStrings::PLSComponentBroken, "PLS component aborted."},
    {ProjectionStrings::PLSUnableToPermute, "Unable to permutate PLS model"},
    {ProjectionStrings::CVRound, "CV round %i1% (of %i2%)"},
    {ProjectionStrings::InfiniteValue,
     "Infinite value encountered,\ntry changing the transformation or trim the dataset."},
};
// Must stay below the table: objects in one source file are initialised in order of definition.
const OvStringResourceRegistrar kRegisterProjectionStrings(kProjectionStrings,
                                                            sizeof kProjectionStrings / sizeof kProjectionStrings[0]);

}  // namespace

const char* ProjectionStrings::Get(Id id) { return LanguageString::Get(id); }

CString ProjectionStrings::FormatComponentText(Id id, int number) {
  std::string text = Get(id);
  std::string::size_type at = text.find("%i");
  const std::string::size_type atD = text.find("%d");
  // Picks the earlier of the two markers; with neither present, at stays npos and the text is
  // returned unchanged.
  if (at == std::string::npos || (atD != std::string::npos && atD < at)) at = atD;
  // Both markers are two characters long, so "PLS Component %i" with 3 becomes "PLS Component 3".
  if (at != std::string::npos) text.replace(at, 2, std::to_string(number));
  return CString(text.c_str());
}

CString ProjectionStrings::FormatRoundText(Id id, int round, int rounds) {
  // Numbered arguments let a translation swap their order; round 2 of 7 gives "CV round 2 (of 7)".
  return OvString::lsformat(Get(id), round, rounds);
}
