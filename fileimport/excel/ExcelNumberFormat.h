#pragma once
// Which number formats of a workbook show their number as a date or a time.
// A workbook keeps dates as day numbers (day 1 is 1900-01-01, the time of
// day as the fraction); only the cell's number format tells a date from a
// number, by its identifier for the built-in formats and by its format code
// for the workbook's own.
#include <string_view>

namespace excelformat {

// The built-in formats of dates and times: 14 to 22 and 45 to 47.
bool IsBuiltInDateFormat(int id);

// Whether a format code shows a date or a time: its first section (the one
// of positive numbers) holds date or time codes (y, m, d, h, s in either
// case, elapsed time such as "[h]", AM/PM) and no digit placeholder (0, #,
// ?) other than the fractions of a second after "s.". Literal text (quoted,
// after a backslash, the character after "_" or "*"), colours, conditions
// and locale tags ("[Red]", "[>0]", "[$-409]") hold no codes: "d"0 and
// [Red]0.0 are numbers, [$-409]d-mmm-yy;@ is a date.
bool IsDateFormat(std::string_view format);

// A day number of a workbook that counts its days from 1904-01-01 (day 0;
// "date1904", the old Macintosh calendar) as the 1900 count has it, 1462
// days more; a time of day alone (below 1) stays.
double DayNumberFrom1904(double serial);

}  // namespace excelformat
