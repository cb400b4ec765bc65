#pragma once
// Points in time as 64-bit seconds since 1 January 1970 UTC (CTime) and
// durations in seconds (CTimeSpan). Broken-down fields are those of local
// time. Building a time from fields accepts years from 1900, months 1 to
// 12, days 1 to 31, hours 0 to 23, minutes and seconds 0 to 59; other
// fields, or a time the local clock cannot show, throw CInvalidArgException.
#include <cstdint>
#include <ctime>

#include "platform/classlib/CString.h"

class CTimeSpan {
public:
  CTimeSpan() = default;
  CTimeSpan(std::int64_t seconds) : m_span(seconds) {}
  CTimeSpan(long days, int hours, int minutes, int seconds)
      : m_span(((static_cast<std::int64_t>(days) * 24 + hours) * 60 + minutes) * 60 + seconds) {}
  std::int64_t GetTimeSpan() const { return m_span; }
  std::int64_t GetTotalSeconds() const { return m_span; }
  std::int64_t GetTotalMinutes() const { return m_span / 60; }
  std::int64_t GetTotalHours() const { return m_span / 3600; }
  std::int64_t GetDays() const { return m_span / 86400; }
  int GetHours() const { return static_cast<int>(GetTotalHours() - GetDays() * 24); }
  int GetMinutes() const { return static_cast<int>(GetTotalMinutes() - GetTotalHours() * 60); }
  int GetSeconds() const { return static_cast<int>(GetTotalSeconds() - GetTotalMinutes() * 60); }
  CTimeSpan operator+(CTimeSpan o) const { return CTimeSpan(m_span + o.m_span); }
  CTimeSpan operator-(CTimeSpan o) const { return CTimeSpan(m_span - o.m_span); }
  auto operator<=>(const CTimeSpan&) const = default;

private:
  std::int64_t m_span = 0;
};

class CTime {
public:
  CTime() = default;
  CTime(std::int64_t time) : m_time(time) {}
  // Local fields; dst -1 lets the local-time rules decide daylight saving.
  CTime(int year, int month, int day, int hour, int minute, int second, int dst = -1);
  static CTime GetCurrentTime();

  std::int64_t GetTime() const { return m_time; }
  // The local fields; false when the local clock cannot show the time.
  bool GetLocalTm(std::tm& out) const;
  // Fields of local time; -1 when the time cannot be shown.
  int GetYear() const;
  int GetMonth() const;
  int GetDay() const;
  int GetHour() const;
  int GetMinute() const;
  int GetSecond() const;
  int GetDayOfWeek() const;  // 1 = Sunday
  // strftime's format, on local time.
  CString Format(const char* format) const;

  CTimeSpan operator-(CTime o) const { return CTimeSpan(m_time - o.m_time); }
  CTime operator+(CTimeSpan s) const { return CTime(m_time + s.GetTimeSpan()); }
  CTime operator-(CTimeSpan s) const { return CTime(m_time - s.GetTimeSpan()); }
  auto operator<=>(const CTime&) const = default;

private:
  std::int64_t m_time = 0;
};
