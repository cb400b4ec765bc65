/*
 * Converts local calendar fields to seconds since 1970 and back with the C library's local-time
 * rules. The constructor checks ranges and leaves the conversion to mktime; the field getters and
 * Format go the other way through GetLocalTm. Just the seconds are stored, so each getter converts
 * afresh.
 */
#include "platform/classlib/CTime.h"

#include "platform/classlib/CException.h"

CTime::CTime(int year, int month, int day, int hour, int minute, int second, int dst) {
  // Days up to 31 pass for every month; mktime carries the excess over, so 31 April becomes 1 May.
  if (year < 1900 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 ||
      minute > 59 || second < 0 || second > 59)
    throw CInvalidArgException();
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  tm.tm_isdst = dst;
  // mktime gives -1 both for an error and for one second before the epoch;
  // the fields it wrote back tell the two apart.
  tm.tm_wday = -1;
  const std::time_t t = std::mktime(&tm);
  if (t == static_cast<std::time_t>(-1) && tm.tm_wday == -1) throw CInvalidArgException();
  m_time = static_cast<std::int64_t>(t);
}

CTime CTime::GetCurrentTime() { return CTime(static_cast<std::int64_t>(std::time(nullptr))); }

bool CTime::GetLocalTm(std::tm& out) const {
  const std::time_t t = static_cast<std::time_t>(m_time);
  return localtime_r(&t, &out) != nullptr;
}

namespace {
// Runs f on the local fields and keeps the -1 for a failed conversion in one place for the
// getters.
template <class F>
int Field(const CTime& time, F f) {
  std::tm tm{};
  return time.GetLocalTm(tm) ? f(tm) : -1;
}
}  // namespace

int CTime::GetYear() const { return Field(*this, [](const std::tm& t) { return t.tm_year + 1900; }); }
int CTime::GetMonth() const { return Field(*this, [](const std::tm& t) { return t.tm_mon + 1; }); }
int CTime::GetDay() const { return Field(*this, [](const std::tm& t) { return t.tm_mday; }); }
int CTime::GetHour() const { return Field(*this, [](const std::tm& t) { return t.tm_hour; }); }
int CTime::GetMinute() const { return Field(*this, [](const std::tm& t) { return t.tm_min; }); }
int CTime::GetSecond() const { return Field(*this, [](const std::tm& t) { return t.tm_sec; }); }
int CTime::GetDayOfWeek() const { return Field(*this, [](const std::tm& t) { return t.tm_wday + 1; }); }

CString CTime::Format(const char* format) const {
  std::tm tm{};
  if (format == nullptr || !GetLocalTm(tm)) return CString();
  char buffer[512];
  // strftime returns 0 when the result and its terminator do not fit in 512 bytes, which gives an
  // empty text.
  const std::size_t n = std::strftime(buffer, sizeof buffer, format, &tm);
  return CString(buffer, static_cast<int>(n));
}
