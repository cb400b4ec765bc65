// Texts of the descriptor lists, looked up by identifier; the program's own
// resource table may replace them.
#include "platform/win/Resources.h"

namespace {

const OvStringResource kListStrings[] = {
    {10148, "Obs ID (Primary)"}, {10149, "Obs ID (%s)"},      {10150, "More..."},
    {10151, "$constant"},        {10152, "Var ID (Primary)"}, {10153, "Var ID (%s)"},
    {10154, "Primary ID"},       {10155, "Sec. ID:%i"},
};

const OvStringResourceRegistrar kRegisterListStrings(kListStrings, sizeof kListStrings / sizeof kListStrings[0]);

}  // namespace
