#pragma once
// Number fields of the settings pages are checked on every text change:
// text that is not a number is left alone, a number that breaks a rule is
// refused with an information tip near the mouse, and the field keeps
// the text the user typed.
#include <string>

namespace glguiutilities {

// The whole text as a C-locale number; false for anything else.
bool ParseNumber(const std::string& text, double& value);
// Shows message as an information tip near the mouse cursor.
void RefuseNumber(const char* message);
// Numbers written into fields: general notation, six significant digits.
std::string FormatNumber(double value);

}  // namespace glguiutilities
