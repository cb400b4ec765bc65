#include "utilities/datetime/SimpDateTime.h"

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/date_time/local_time/local_time.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>

namespace bg = boost::gregorian;
namespace bp = boost::posix_time;
namespace bl = boost::local_time;

namespace OvTimeUtl {

const std::int32_t MonthLengths[2][12] = {
    {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
    {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
};

Duration::Duration(int years, int months, int days, int hours, int minutes, int seconds,
                   int milliseconds) {
  year = static_cast<std::int16_t>(years);
  month = static_cast<std::int16_t>(months);
  day = static_cast<std::int16_t>(days);
  weekday = NotDefined;
  hour = static_cast<std::int16_t>(hours);
  minute = static_cast<std::int16_t>(minutes);
  second = static_cast<std::int16_t>(seconds);
  millisecond = milliseconds;
}

namespace {

// The date library's year, which raises its range error outside its years.
bg::greg_year CheckedYear(int year) { return bg::greg_year(static_cast<unsigned short>(year)); }

bg::date MakeDate(int year, int month, int day) {
  // A day above 31 or a month outside 1..12 raise the library's own errors
  // when the year is fine; a year out of range raises the year error.
  const bg::greg_year y = CheckedYear(year);
  const bg::greg_month m(static_cast<unsigned short>(month));
  const bg::greg_day d(static_cast<unsigned short>(day));
  return bg::date(y, m, d);
}

}  // namespace

SimpDateTime::SimpDateTime() = default;

SimpDateTime::SimpDateTime(const SimpDateTime& other) { Set(other.m_time); }

SimpDateTime::SimpDateTime(std::int64_t seconds) { FromTimeT(seconds); }

SimpDateTime::SimpDateTime(const bp::ptime& instant) { FromPTime(instant); }

SimpDateTime::SimpDateTime(short year, short month, short day, short weekday, short hour,
                           short minute, short second, long millisecond) {
  Set(year, month, day, weekday, hour, minute, second, millisecond);
}

SimpDateTime::SimpDateTime(struct tm fields) { FromTM(fields); }

SimpDateTime& SimpDateTime::operator=(const SimpDateTime& other) {
  m_time = other.m_time;
  m_timeType = other.m_timeType;
  m_zone = other.m_zone;
  return *this;
}

void SimpDateTime::Reset() { Set(TimeStruct()); }

void SimpDateTime::Set(short year, short month, short day, short weekday, short hour, short minute,
                       short second, long millisecond) {
  TimeStruct t;
  t.year = year;
  t.month = month;
  t.day = day;
  t.weekday = weekday;
  t.hour = hour;
  t.minute = minute;
  t.second = second;
  t.millisecond = static_cast<std::int32_t>(millisecond);
  Set(t);
}

void SimpDateTime::Set(const TimeStruct& fields) {
  m_time = fields;
  m_timeType = UTC;
  m_zone.clear();
}

bool SimpDateTime::IsEmpty() const { return *this == SimpDateTime(); }

bool SimpDateTime::IsOK() const {
  return m_time.year != NotValid && m_time.month != NotValid && m_time.day != NotValid &&
         m_time.hour != NotValid && m_time.minute != NotValid && m_time.second != NotValid &&
         m_time.millisecond != NotValid;
}

short SimpDateTime::GetYear(bool useDefault) const {
  return (useDefault && m_time.year < 0) ? 1970 : m_time.year;
}
short SimpDateTime::GetMonth(bool useDefault) const {
  return (useDefault && m_time.month <= 0) ? 1 : m_time.month;
}
short SimpDateTime::GetDay(bool useDefault) const {
  return (useDefault && m_time.day <= 0) ? 1 : m_time.day;
}
short SimpDateTime::GetHour(bool useDefault) const {
  return (useDefault && m_time.hour < 0) ? 0 : m_time.hour;
}
short SimpDateTime::GetMinute(bool useDefault) const {
  return (useDefault && m_time.minute < 0) ? 0 : m_time.minute;
}
short SimpDateTime::GetSecond(bool useDefault) const {
  return (useDefault && m_time.second < 0) ? 0 : m_time.second;
}
long SimpDateTime::GetMillisec(bool useDefault) const {
  return (useDefault && m_time.millisecond < 0) ? 0 : m_time.millisecond;
}

namespace {
inline int Order(long a, long b) { return a < b ? -1 : (a > b ? 1 : 0); }

int CompareFields(const TimeStruct& a, const TimeStruct& b) {
  int c;
  if ((c = Order(a.year, b.year)) != 0) return c;
  if ((c = Order(a.month, b.month)) != 0) return c;
  if ((c = Order(a.day, b.day)) != 0) return c;
  if ((c = Order(a.hour, b.hour)) != 0) return c;
  if ((c = Order(a.minute, b.minute)) != 0) return c;
  if ((c = Order(a.second, b.second)) != 0) return c;
  return Order(a.millisecond, b.millisecond);
}
}  // namespace

bool SimpDateTime::operator<(const SimpDateTime& other) const {
  return CompareFields(m_time, other.m_time) < 0;
}

bool SimpDateTime::operator==(const SimpDateTime& other) const {
  return CompareFields(m_time, other.m_time) == 0;
}

bp::ptime& SimpDateTime::ToPTime(bp::ptime& instant) const {
  const int day = m_time.day < 1 ? 1 : m_time.day;
  const int year = m_time.year < 0 ? 1970 : m_time.year;
  const int month = m_time.month < 1 ? 1 : m_time.month;
  const long hour = m_time.hour < 0 ? 0 : m_time.hour;
  const long minute = m_time.minute < 0 ? 0 : m_time.minute;
  const long second = m_time.second < 0 ? 0 : m_time.second;
  const long ms = m_time.millisecond < 0 ? 0 : m_time.millisecond;
  instant = bp::ptime(MakeDate(year, month, day)) + bp::hours(hour) + bp::minutes(minute) +
            bp::seconds(second) + bp::milliseconds(ms);
  return instant;
}

void SimpDateTime::FromPTime(const bp::ptime& instant) {
  if (instant.is_special()) throw bg::bad_year();
  const bg::date d = instant.date();
  const long long t = instant.time_of_day().total_microseconds();
  TimeStruct f;
  f.year = static_cast<std::int16_t>(d.year());
  f.month = static_cast<std::int16_t>(d.month().as_number());
  f.day = static_cast<std::int16_t>(d.day());
  f.weekday = static_cast<std::int16_t>(d.day_of_week().as_number());
  f.hour = static_cast<std::int16_t>(t / 3600000000LL);
  f.minute = static_cast<std::int16_t>((t / 60000000LL) % 60);
  f.second = static_cast<std::int16_t>((t / 1000000LL) % 60);
  f.millisecond = static_cast<std::int32_t>(t / 1000 - (t / 1000000LL) * 1000);
  Set(f);
}

void SimpDateTime::FromTimeT(std::int64_t seconds) {
  // Whole days and the second of the day, so that counts too large for the
  // library's microsecond durations still reach its range check.
  std::int64_t days = seconds / 86400;
  std::int64_t rest = seconds % 86400;
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  static const std::int64_t first = (bg::date(1400, 1, 1) - bg::date(1970, 1, 1)).days();
  static const std::int64_t last = (bg::date(9999, 12, 31) - bg::date(1970, 1, 1)).days();
  if (days < first || days > last) throw bg::bad_year();
  FromPTime(bp::ptime(bg::date(1970, 1, 1) + bg::days(static_cast<long>(days)),
                      bp::seconds(static_cast<long>(rest))));
}

void SimpDateTime::FromTM(struct tm fields) {
  FromPTime(bp::ptime(MakeDate(fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday),
                      bp::hours(fields.tm_hour) + bp::minutes(fields.tm_min) +
                          bp::seconds(fields.tm_sec)));
}

struct tm SimpDateTime::ToTM() const {
  bp::ptime instant;
  return bp::to_tm(ToPTime(instant));
}

std::int64_t SimpDateTime::ToTimeT() const {
  struct tm fields = ToTM();
  fields.tm_isdst = -1;
  time_t t = mktime(&fields);
  return static_cast<std::int64_t>(t);
}

void SimpDateTime::ToLocal(const std::string& zone) {
  const std::string& z = zone.empty() ? m_zone : zone;
  if (m_timeType != UTC || z.empty()) return;
  bl::time_zone_ptr tz(new bl::posix_time_zone(z));
  bp::ptime utc;
  ToPTime(utc);
  bl::local_date_time local(utc, tz);
  FromPTime(local.local_time());
  m_timeType = Local;
}

void SimpDateTime::ToUTC(const std::string& zone) {
  const std::string& z = zone.empty() ? m_zone : zone;
  if (m_timeType != Local || z.empty()) return;
  bl::time_zone_ptr tz(new bl::posix_time_zone(z));
  bp::ptime local;
  ToPTime(local);
  bl::local_date_time::utc_time_type utc;
  bl::local_date_time candidate(local.date(), local.time_of_day(), tz,
                                bl::local_date_time::NOT_DATE_TIME_ON_ERROR);
  if (!candidate.is_not_a_date_time()) {
    utc = candidate.utc_time();
  } else {
    // A local time skipped or repeated at a daylight-saving change is read
    // with the zone's standard offset.
    utc = local - tz->base_utc_offset();
  }
  FromPTime(utc);
  m_timeType = UTC;
}

void SimpDateTime::Add(const bp::time_duration& span, long days) {
  bp::ptime instant;
  ToPTime(instant);
  FromPTime(instant + span + bg::days(days));
}

void SimpDateTime::Add(const Duration& span, bool subtract) {
  if (!CheckIfValidDate(*this)) return;
  bg::date d = MakeDate(m_time.year, m_time.month, m_time.day);
  // Whole years, then whole months, then whole days; a year or month step
  // keeps the day of month clipped to the target month, and the last day
  // of a month stays the last day.
  if (subtract) {
    d = d - bg::years(span.year) - bg::months(span.month) - bg::days(span.day);
  } else {
    d = d + bg::years(span.year) + bg::months(span.month) + bg::days(span.day);
  }
  if (d.is_special()) throw bg::bad_year();
  TimeStruct f = m_time;
  f.year = static_cast<std::int16_t>(d.year());
  f.month = static_cast<std::int16_t>(d.month().as_number());
  f.day = static_cast<std::int16_t>(d.day());
  Set(f);
  bp::time_duration clock = bp::hours(span.hour) + bp::minutes(span.minute) +
                            bp::seconds(span.second) + bp::milliseconds(span.millisecond);
  Add(subtract ? clock.invert_sign() : clock, 0);
}

SimpDateTime& SimpDateTime::operator+=(const long& milliseconds) {
  Add(bp::milliseconds(milliseconds), 0);
  return *this;
}

SimpDateTime& SimpDateTime::operator-=(const long& milliseconds) {
  Add(bp::milliseconds(-milliseconds), 0);
  return *this;
}

SimpDateTime& SimpDateTime::operator+=(const Duration& span) {
  Add(span, false);
  return *this;
}

SimpDateTime& SimpDateTime::operator-=(const Duration& span) {
  Add(span, true);
  return *this;
}

SimpDateTime SimpDateTime::operator+(const Duration& span) const {
  SimpDateTime r(*this);
  r += span;
  return r;
}

SimpDateTime SimpDateTime::operator-(const Duration& span) const {
  SimpDateTime r(*this);
  r -= span;
  return r;
}

SimpDateTime SimpDateTime::operator+(const long& milliseconds) const {
  SimpDateTime r(*this);
  r += milliseconds;
  return r;
}

SimpDateTime SimpDateTime::operator-(const long& milliseconds) const {
  SimpDateTime r(*this);
  r -= milliseconds;
  return r;
}

int SimpDateTime::GetDayOfWeek(int year, int month, int day) const {
  if (year != 0 && month != 0 && day != 0) return MakeDate(year, month, day).day_of_week();
  if (!CheckIfValidDate(*this)) return -1;
  return MakeDate(m_time.year, m_time.month, m_time.day).day_of_week();
}

int SimpDateTime::GetDayOfYear(int year, int month, int day) const {
  if (year != 0 && month != 0 && day != 0) return MakeDate(year, month, day).day_of_year();
  if (!CheckIfValidDate(*this)) return -1;
  return MakeDate(m_time.year, m_time.month, m_time.day).day_of_year();
}

int SimpDateTime::GetWeekNumber(int year, int month, int day) const {
  if (year != 0 && month != 0 && day != 0) return MakeDate(year, month, day).week_number();
  if (!CheckIfValidDate(*this)) return -1;
  return MakeDate(m_time.year, m_time.month, m_time.day).week_number();
}

SimpDateTime Now(bool utc) {
  return SimpDateTime(utc ? bp::microsec_clock::universal_time() : bp::microsec_clock::local_time());
}

bool GetIsLeapYear(int year) { return bg::gregorian_calendar::is_leap_year(CheckedYear(year)); }

int GetTotalDaysInYear(int year) { return GetIsLeapYear(year) ? 366 : 365; }

int GetLastDayOfMonth(SimpDateTime value) {
  const TimeStruct& t = value.GetTimeStruct();
  if (t.month == NotDefined || t.month == NotValid) return 31;
  if (t.month < 1 || t.month > 12) throw bg::bad_month();
  if (t.year == NotDefined || t.year == NotValid) return MonthLengths[0][t.month - 1];
  return MonthLengths[GetIsLeapYear(t.year) ? 1 : 0][t.month - 1];
}

int GetLastDayOfMonth(int year, int month) {
  return bg::gregorian_calendar::end_of_month_day(
      CheckedYear(year), bg::greg_month(static_cast<unsigned short>(month)));
}

bool CheckIfValidDate(SimpDateTime value) {
  const TimeStruct& t = value.GetTimeStruct();
  if (t.year == NotValid || t.month == NotValid || t.day == NotValid) return false;
  if (t.month != NotDefined && (t.month < 1 || t.month > 12)) return false;
  if (t.day != NotDefined && (t.day < 1 || t.day > GetLastDayOfMonth(value))) return false;
  if (t.weekday == NotValid) return false;
  if (t.weekday != NotDefined && t.year != NotDefined && t.month != NotDefined &&
      t.day != NotDefined) {
    if (t.weekday != MakeDate(t.year, t.month, t.day).day_of_week().as_number()) return false;
  }
  if (t.hour == NotValid) return false;
  if (t.hour != NotDefined) {
    if (t.hour < 0 || t.hour > 24) return false;
    if (t.hour == 24) {
      auto zeroOrUndefined = [](long v) { return v == 0 || v == NotDefined; };
      if (!zeroOrUndefined(t.minute) || !zeroOrUndefined(t.second) ||
          !zeroOrUndefined(t.millisecond))
        return false;
    }
  }
  if (t.minute == NotValid) return false;
  if (t.minute != NotDefined && (t.minute < 0 || t.minute > 59)) return false;
  if (t.second == NotValid) return false;
  if (t.second != NotDefined && (t.second < 0 || t.second > 59)) return false;
  if (t.millisecond == NotValid) return false;
  return true;
}

double FractionalToMillisec(const bp::time_duration& span) {
  const long long perSecond = bp::time_duration::ticks_per_second();
  const long long ticks = span.ticks();
  return static_cast<double>(ticks % perSecond) / static_cast<double>(perSecond) * 1000.0;
}

}  // namespace OvTimeUtl
