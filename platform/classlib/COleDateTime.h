#pragma once
// Dates as the automation layer keeps them: days since 30 December 1899
// (a DATE), the time of day as the fraction, with no time zone. A date
// built from fields out of range is invalid; an invalid date gives -1 for
// every field.
#include "platform/classlib/CString.h"

typedef double DATE;

class COleDateTimeSpan {
public:
  COleDateTimeSpan() = default;
  explicit COleDateTimeSpan(double days) : m_span(days) {}
  COleDateTimeSpan(long days, int hours, int minutes, int seconds)
      : m_span(days + (hours + (minutes + seconds / 60.0) / 60.0) / 24.0) {}
  double GetTotalDays() const { return m_span; }
  double GetTotalHours() const { return m_span * 24; }
  double GetTotalMinutes() const { return m_span * 24 * 60; }
  double GetTotalSeconds() const { return m_span * 24 * 60 * 60; }
  double m_span = 0;
};

class COleDateTime {
public:
  enum DateTimeStatus { valid = 0, invalid = 1, null = 2 };
  COleDateTime() = default;
  COleDateTime(DATE date) : m_dt(date) {}
  COleDateTime(int year, int month, int day, int hour, int minute, int second) {
    SetDateTime(year, month, day, hour, minute, second);
  }
  // The local time now.
  static COleDateTime GetCurrentTime();
  // 0 when the fields make a date (years 100 to 9999), 1 (and invalid) else.
  int SetDateTime(int year, int month, int day, int hour, int minute, int second);
  DateTimeStatus GetStatus() const { return m_status; }
  void SetStatus(DateTimeStatus status) { m_status = status; }
  operator DATE() const { return m_dt; }

  int GetYear() const;
  int GetMonth() const;
  int GetDay() const;
  int GetHour() const;
  int GetMinute() const;
  int GetSecond() const;
  int GetDayOfWeek() const;  // 1 = Sunday

  COleDateTimeSpan operator-(const COleDateTime& o) const { return COleDateTimeSpan(m_dt - o.m_dt); }
  COleDateTime operator+(const COleDateTimeSpan& s) const { return COleDateTime(m_dt + s.m_span); }
  bool operator==(const COleDateTime& o) const { return m_status == o.m_status && m_dt == o.m_dt; }
  bool operator<(const COleDateTime& o) const { return m_dt < o.m_dt; }

  DATE m_dt = 0;
  DateTimeStatus m_status = valid;

private:
  struct Fields {
    int year, month, day, hour, minute, second, dayOfWeek;
  };
  bool Split(Fields& out) const;
};
