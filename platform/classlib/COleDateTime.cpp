/*
 * Converts between calendar fields and a day number held as a double, counted from 30 December
 * 1899 with the time of day as its fraction. SetDateTime checks the fields and stores the number
 * with a status. Split takes the number apart again, and the field getters call it afresh each
 * time, returning -1 when it refuses. Both directions pass through a day count from 1970, shifted
 * by kDaysTo1970.
 */
#include "platform/classlib/COleDateTime.h"

#include <cmath>
#include <ctime>

namespace {

// Days from 1 January 1970 of a Gregorian date, and back (H. Hinnant's
// civil-date algorithms).
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  // January and February count towards the year before, which puts the leap day at the end of the
  // counted year.
  y -= m <= 2;
  // Taking 399 off a negative year makes the division round down instead of towards zero.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1 January 1970 y is 1969, era 4, yoe 369, doy 306 and doe 135080; 584388 + 135080 - 719468
  // gives 0.
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, int& y, int& m, int& d) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // The corrections remove leap days before dividing by 365. On the last day of an era, doe
  // 146096, they leave 145999 and so year 399; without the last one it would come out as 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  // mp counts months from March as 0, so 10 and 11 are January and February, and the next line
  // gives them the following year.
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

constexpr long long kDaysTo1970 = 25569;  // 30 December 1899 to 1 January 1970

int DaysInMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // 2000 is a leap year, 1900 is not.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[month - 1];
}

}  // namespace

COleDateTime COleDateTime::GetCurrentTime() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  // Fills the caller's own tm, so no static buffer is shared between threads.
  localtime_r(&now, &tm);
  return COleDateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

int COleDateTime::SetDateTime(int year, int month, int day, int hour, int minute, int second) {
  // The month range must be tested before DaysInMonth, which uses the month as an array index.
  if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
      hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
    m_dt = 0;
    m_status = invalid;
    return 1;
  }
  const double days = static_cast<double>(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) +
                                          kDaysTo1970);
  const double time = (hour * 3600 + minute * 60 + second) / 86400.0;
  // Before 30 December 1899 the fraction still counts forward from
  // midnight: -1.25 is 29 December, 06:00.
  m_dt = days >= 0 ? days + time : days - time;
  m_status = valid;
  return 0;
}

bool COleDateTime::Split(Fields& out) const {
  // The limit of three million days either way keeps the conversions to integers well within
  // range.
  if (m_status != valid || !std::isfinite(m_dt) || std::fabs(m_dt) > 3e6) return false;
  // Truncating towards zero matches how SetDateTime stores early dates: -1.25 splits into day -1
  // and a quarter day, 06:00.
  const double whole = std::trunc(m_dt);
  long long seconds = std::llround(std::fabs(m_dt - whole) * 86400.0);
  long long day = static_cast<long long>(whole);
  if (seconds >= 86400) {  // rounding reached the next day
    seconds -= 86400;
    day += m_dt >= 0 ? 1 : -1;
  }
  CivilFromDays(day - kDaysTo1970, out.year, out.month, out.day);
  out.hour = static_cast<int>(seconds / 3600);
  out.minute = static_cast<int>(seconds / 60 % 60);
  out.second = static_cast<int>(seconds % 60);
  // 1 January 1970 was a Thursday (5 when Sunday is 1).
  out.dayOfWeek = static_cast<int>(((day - kDaysTo1970) % 7 + 7 + 4) % 7) + 1;
  return true;
}

namespace {
// f reads the fields by reference and runs only when ok is true, by which time Split has filled
// them.
template <class F>
int FieldOf(bool ok, F f) {
  return ok ? f() : -1;
}
}  // namespace

int COleDateTime::GetYear() const {
  Fields f{};
  return FieldOf(Split(f), [&] { return f.year; });
}
int COleDateTime::GetMonth() const {
  Fields f{};
  return FieldOf(Split(f), [&] { return f.month; });
}
int COleDateTime::GetDay() const {
  Fields f{};
  return FieldOf(Split(f), [&] { return f.day; });
}
int COleDateTime::GetHour() const {
  Fields f{};
  return FieldOf(Split(f), [&] { return f.hour; });
}
int COleDateTime::GetMinute() const {
  Fields f{};
  return FieldOf(Split(f), [&] { return f.minute; });
}
int COleDateTime::GetSecond() const {
  Fields f{};
  return FieldOf(Split(f), [&] { return f.second; });
}
// Sunday is 1 and Saturday 7: day 0, 30 December 1899, leaves remainder -5, then (-5 + 7 + 4) % 7
// + 1 = 7.
int COleDateTime::GetDayOfWeek() const {
  Fields f{};
  return FieldOf(Split(f), [&] { return f.dayOfWeek; });
}
