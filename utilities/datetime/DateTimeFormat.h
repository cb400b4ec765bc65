#pragma once
// The date/time format language: a format's runs of one repeated ASCII
// letter are fields ("yyyy", "yy", "MMM", "MM", "M", "ddd", "dd", "d", "HH",
// "H", "hh", "h", "mm", "ss", "fff", "tt"), every other character is copied
// as it is. Its validator and formatter, the bridges to the user's locale
// pictures and to the chart layer's percent formats ("%Y-%m-%d"), and the
// text of a spreadsheet serial date.
#include <locale>
#include <string>

#include "platform/classlib/CString.h"
#include "utilities/datetime/SimpDateTime.h"

namespace OvTimeUtl {

// True when the format is acceptable; each problem found is told to the user
// through the calling thread's user communication.
bool ValidateFormatString(const std::string& format);

// The text of one field token for the value; markers are written as their
// numbers, and a token outside the language writes nothing.
CString ConvertFormatStringToDateTimeString(const std::string& token, SimpDateTime value);
// The whole format with each field replaced by its text.
CString DateToString(SimpDateTime value, const std::string& format);

// "Jan" ... "Dec" for 1 to 12, else three spaces.
CString MonthIndexToText(int month);
// "0" put before a text of one character.
CString Get2DigitValue(const std::string& text);
// "0"s put before the text until it has at least four characters.
CString Get4DigitValue(const std::string& text);

// The user's short or long date picture and time picture.
CString GetUserLocaleDate(bool shortForm);
CString GetUserLocaleTime();
// The two pictures as percent formats; false when they hold fields of
// varying width (which then leaves the raw pictures, see the definition).
bool GetUserLocaleDateTime(bool shortForm, CString& date, CString& time);

CString DateTimeFormatToUserStyle(const std::string& percentFormat);
CString UserStyleToDateTimeFormat(const std::string& userFormat);

}  // namespace OvTimeUtl

// The text of a spreadsheet serial date (day 1 is 1900-01-01, 1900 counted as
// a leap year, the time of day as the fraction) in the date and time
// representation of the global stream locale, its year always in four
// digits; below 1 only the time. The date library's range errors pass
// through.
CString IEEEDate_2_string(double serial);
// The same in the representation of the given locale.
CString IEEEDate_2_string(double serial, const std::locale& locale);
