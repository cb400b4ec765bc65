#pragma once
// Reading a date/time value from text, field by field: fields the text does
// not give stay not defined (-2), fields it gives badly become not valid
// (-1). Three entry points: the user's locale pictures, the asctime layout
// and a format of the date/time format language ("yyyy-MM-dd HH:mm:ss").
//
// A year outside 1400..9999 together with a month and a day makes the
// validity test raise the date library's year error; callers catch it.
#include <string>
#include <vector>

#include "platform/classlib/CString.h"
#include "utilities/datetime/SimpDateTime.h"

namespace OvTimeUtl {

// The runs of one repeated ASCII letter in a format, in order; all other
// characters separate runs and are dropped.
std::vector<CString> GetFormatTokens(const std::string& format);

// On success usedFormat receives the locale format used.
bool ParseDateTimeUsingLocale(const std::string& text, CString& usedFormat, SimpDateTime& result);
// usedFormat becomes "ddd MMM dd HH:mm:ss yyyy" once the text has been read
// up to the year.
bool ParseDateTimeUsingAsctime(const std::string& text, CString& usedFormat, SimpDateTime& result);
bool ParseDateTimeUsingCustomFormat(const std::string& text, const std::string& format,
                                    SimpDateTime& result);

// Fills result from value i of each format token i; false for an empty
// vector or a 12-hour field without an AM/PM value.
bool GetParsedDate(const std::vector<CString>& formatTokens, const std::vector<CString>& valueTokens,
                   SimpDateTime& result);
// Cuts text into pieces of the widths of the format's tokens.
void GetDateTimeLiterally(const std::string& text, const std::string& format,
                          std::vector<CString>& formatTokens, std::vector<CString>& valueTokens);

// Field readers: the field, -2 (empty where stated) or -1.
int GetYear(const std::string& value, const std::string& token);
int GetMonth(const std::string& value);
int GetDay(const std::string& value);
int GetHour(const std::string& value, const std::string& ampm);
int GetMinute(const std::string& value);
int GetSecond(const std::string& value);
int GetFractionalSecond(const std::string& value);
int MonthTextToIndex(const std::string& value);
int DayTextToIndex(const std::string& value);
int GetDayIndex(const std::string& value);

}  // namespace OvTimeUtl
