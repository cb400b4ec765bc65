#pragma once
// Checks of texts the user gives the plots.

namespace OvPlot {

// True when every % of a strftime format starts a conversion the C library
// knows ("%%" included, E and O modifiers allowed). glibc formats any text
// without complaint, so the check is made here.
bool IsValidTimeFormat(const char* format);
// Throws Exception "Invalid date/time format." for a format IsValidTimeFormat rejects.
void CheckDateTimeFormat(const char* format);

}  // namespace OvPlot
