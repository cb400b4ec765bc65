// The worksheet's own texts, looked up by identifier; the program's tables
// may replace them (a later registration wins).
#include <iterator>

#include "platform/win/Resources.h"

namespace {

const OvStringResource kWorksheetStrings[] = {
    {22010, "The value %g is used internally for missing values.\nPlease use a value close to %g instead."},
    {22011, "Data input"},
    {22012, "Could not open '"},
    {22013, "' for writing.\n"},
    {22028, "Spreadsheet"},
};

const OvStringResourceRegistrar kWorksheetStringsRegistrar(kWorksheetStrings, std::size(kWorksheetStrings));

}  // namespace
