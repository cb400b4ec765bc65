#pragma once
// The user's date and time settings: the date and time pictures (written
// with the picture letters "yyyy", "MM", "dd", "HH", "hh", "mm", "ss", "tt"
// and so on) and the limit of two-digit years. They come from the C
// library's time conventions of the user's locale (LC_ALL, LC_TIME, LANG);
// a program may set its own in their place.
#include <string>

// The short or long date picture; empty when nothing can be found.
std::string OvGetUserDatePicture(bool shortForm);
// The time picture; empty when nothing can be found.
std::string OvGetUserTimePicture();
// The largest year that a two-digit year stands for (2029 unless set).
int OvGetTwoDigitYearMax();

// Settings in place of the locale's; an empty picture goes back to the
// locale's, a limit of 0 back to 2029.
void OvSetUserDatePicture(bool shortForm, const std::string& picture);
void OvSetUserTimePicture(const std::string& picture);
void OvSetTwoDigitYearMax(int year);

// A strftime format ("%m/%d/%y") as a picture ("MM/dd/yy"); conversions
// without a picture letter are left out.
std::string OvStrftimeToPicture(const std::string& format);

// The user's list separator: the one set with OvSetUserListSeparator, else
// ";" where the user's numbers use a decimal comma and "," otherwise.
std::string OvGetUserListSeparator();
// A separator in place of the locale's (may be empty); OvResetUserListSeparator
// goes back to the locale's.
void OvSetUserListSeparator(const std::string& separator);
void OvResetUserListSeparator();
