#pragma once
// The system's date-time value: a calendar date and clock time in which each
// field can be not defined (-2) or not valid (-1) on its own, a span of
// calendar and clock units, and calendar helpers. Calendar arithmetic, the
// conversion to and from instants and the rules of named zones come from the
// boost date_time library (years 1400 to 9999).
#include <cstdint>
#include <ctime>
#include <string>

namespace boost {
namespace posix_time {
class ptime;
class time_duration;
}  // namespace posix_time
}  // namespace boost

namespace OvTimeUtl {

// Marker values of every field.
const short NotDefined = -2;
const short NotValid = -1;

struct TimeStruct {
  std::int16_t year = NotDefined;
  std::int16_t month = NotDefined;      // 1 to 12
  std::int16_t day = NotDefined;        // 1 to 31
  std::int16_t weekday = NotDefined;    // 0 = Sunday ... 6 = Saturday
  std::int16_t hour = NotDefined;       // 0 to 23 (24 at the end of a day)
  std::int16_t minute = NotDefined;
  std::int16_t second = NotDefined;
  std::int32_t millisecond = NotDefined;
};

// A span of calendar and clock units, in the layout of TimeStruct.
struct Duration : TimeStruct {
  Duration(int years, int months, int days, int hours, int minutes, int seconds, int milliseconds);
};

// Month lengths of a common year (row 0) and a leap year (row 1).
extern const std::int32_t MonthLengths[2][12];

class SimpDateTime {
public:
  enum eTimeType : std::int32_t { Local = 0, UTC = 1 };

  SimpDateTime();
  // Copies the fields only: the copy is UTC with no zone.
  SimpDateTime(const SimpDateTime& other);
  explicit SimpDateTime(std::int64_t seconds);
  explicit SimpDateTime(const boost::posix_time::ptime& instant);
  SimpDateTime(short year, short month, short day, short weekday, short hour, short minute,
               short second, long millisecond);
  explicit SimpDateTime(struct tm fields);
  // Copies everything, time type and zone included.
  SimpDateTime& operator=(const SimpDateTime& other);

  void Reset();
  void Set(short year, short month, short day, short weekday, short hour, short minute,
           short second, long millisecond);
  void Set(const TimeStruct& fields);
  const TimeStruct& GetTimeStruct() const { return m_time; }

  bool IsEmpty() const;
  bool IsOK() const;
  bool IsUTC() const { return m_timeType == UTC; }
  eTimeType GetTimeType() const { return m_timeType; }
  void SetTimeType(const eTimeType& type) { m_timeType = type; }
  std::string GetCurrentTimeZone() const { return m_zone; }
  void SetCurrentTimeZone(const std::string& zone) { m_zone = zone; }

  // With useDefault, a usable value in place of a marker or a value below
  // the field's range.
  short GetYear(bool useDefault) const;
  short GetMonth(bool useDefault) const;
  short GetDay(bool useDefault) const;
  short GetWeekday() { return m_time.weekday; }
  short GetHour(bool useDefault) const;
  short GetMinute(bool useDefault) const;
  short GetSecond(bool useDefault) const;
  long GetMillisec(bool useDefault) const;

  void SetYear(short v) { m_time.year = v; }
  void SetMonth(short v) { m_time.month = v; }
  void SetDay(short v) { m_time.day = v; }
  void SetWeekday(short v) { m_time.weekday = v; }
  void SetHour(short v) { m_time.hour = v; }
  void SetMinute(short v) { m_time.minute = v; }
  void SetSecond(short v) { m_time.second = v; }
  void SetMillisec(long v) { m_time.millisecond = static_cast<std::int32_t>(v); }

  bool IsYearDefined() const { return m_time.year != NotDefined; }
  bool IsYearValid() const { return m_time.year != NotValid; }
  bool IsMonthDefined() const { return m_time.month != NotDefined; }
  bool IsMonthValid() const { return m_time.month != NotValid; }
  bool IsDayDefined() const { return m_time.day != NotDefined; }
  bool IsDayValid() const { return m_time.day != NotValid; }
  bool IsWeekdayDefined() const { return m_time.weekday != NotDefined; }
  bool IsWeekdayValid() const { return m_time.weekday != NotValid; }
  bool IsHourDefined() const { return m_time.hour != NotDefined; }
  bool IsHourValid() const { return m_time.hour != NotValid; }
  bool IsMinuteDefined() const { return m_time.minute != NotDefined; }
  bool IsMinuteValid() const { return m_time.minute != NotValid; }
  bool IsSecondDefined() const { return m_time.second != NotDefined; }
  bool IsSecondValid() const { return m_time.second != NotValid; }
  bool IsMilliSecDefined() const { return m_time.millisecond != NotDefined; }
  bool IsMilliSecValid() const { return m_time.millisecond != NotValid; }

  // Over year, month, day, hour, minute, second and millisecond; a marker
  // sorts before every real value. Weekday, type and zone take no part.
  bool operator<(const SimpDateTime& other) const;
  bool operator==(const SimpDateTime& other) const;
  bool operator>(const SimpDateTime& other) const { return other < *this; }
  bool operator<=(const SimpDateTime& other) const { return !(other < *this); }
  bool operator>=(const SimpDateTime& other) const { return !(*this < other); }
  bool operator!=(const SimpDateTime& other) const { return !(*this == other); }

  // The instant of the fields with defaults for markers; the date library's
  // range exceptions for a date it cannot build.
  boost::posix_time::ptime& ToPTime(boost::posix_time::ptime& instant) const;
  void FromPTime(const boost::posix_time::ptime& instant);
  void FromTimeT(std::int64_t seconds);
  void FromTM(struct tm fields);
  struct tm ToTM() const;
  // The fields read as local time of the process's zone; -1 when the
  // runtime cannot represent them.
  std::int64_t ToTimeT() const;
  // Text in the date/time format language; an empty format means
  // "yyyy-MM-dd HH:mm:ss".
  std::string ToString(const std::string& format) const;
  // Between UTC and the local time of a POSIX zone description (the
  // argument, or the stored zone when it is empty).
  void ToLocal(const std::string& zone);
  void ToUTC(const std::string& zone);

  void Add(const boost::posix_time::time_duration& span, long days);
  void Add(const Duration& span, bool subtract);
  SimpDateTime& operator+=(const long& milliseconds);
  SimpDateTime& operator-=(const long& milliseconds);
  SimpDateTime& operator+=(const Duration& span);
  SimpDateTime& operator-=(const Duration& span);
  SimpDateTime operator+(const Duration& span) const;
  SimpDateTime operator-(const Duration& span) const;
  SimpDateTime operator+(const long& milliseconds) const;
  SimpDateTime operator-(const long& milliseconds) const;

  // With all three arguments non-zero, for that date; otherwise for the
  // value's own date, or -1 when CheckIfValidDate rejects the value.
  int GetDayOfWeek(int year, int month, int day) const;
  int GetDayOfYear(int year, int month, int day) const;
  int GetWeekNumber(int year, int month, int day) const;

private:
  TimeStruct m_time;
  eTimeType m_timeType = UTC;
  std::string m_zone;
};

SimpDateTime Now(bool utc);

bool GetIsLeapYear(int year);
int GetTotalDaysInYear(int year);
int GetLastDayOfMonth(SimpDateTime value);
int GetLastDayOfMonth(int year, int month);
bool CheckIfValidDate(SimpDateTime value);
// The sub-second part of a span in milliseconds, with the span's sign.
double FractionalToMillisec(const boost::posix_time::time_duration& span);

}  // namespace OvTimeUtl
