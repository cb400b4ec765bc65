// Points in time, durations and OLE dates of the class library: fields
// against counts worked out by hand, bad fields, and the time zone's say.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/classlib/CException.h"
#include "platform/classlib/COleDateTime.h"
#include "platform/classlib/CTime.h"

namespace {

// Runs the test body in a time zone of its choosing and puts the old one back.
class ZoneGuard {
public:
  // Copies the old value out first: setenv may free or reuse the memory that getenv's pointer
  // refers to.
  explicit ZoneGuard(const char* zone) {
    const char* old = std::getenv("TZ");
    // An unset TZ differs from an empty one, so the destructor needs to know which of the two to
    // restore.
    m_had = old != nullptr;
    if (m_had) m_old = old;
    setenv("TZ", zone, 1);
    // The C library caches the zone; tzset makes it read TZ again. The environment belongs to the
    // whole process, so two guards must not overlap on different threads.
    tzset();
  }
  ~ZoneGuard() {
    if (m_had) setenv("TZ", m_old.c_str(), 1);
    else unsetenv("TZ");
    // Without this second call the zone cached for this test could leak into the next one.
    tzset();
  }

private:
  bool m_had = false;
  std::string m_old;
};

TEST(CTime, LocalFieldsMakeSecondsSinceTheEpoch) {
  ZoneGuard zone("UTC0");
  EXPECT_EQ(CTime(1970, 1, 1, 0, 0, 0).GetTime(), 0);
  EXPECT_EQ(CTime(1969, 12, 31, 23, 59, 59).GetTime(), -1);  // not taken for mktime's error
  // 10957 days of 86400 s make 946684800; ten hours add 36000.
  EXPECT_EQ(CTime(2000, 1, 1, 10, 0, 0).GetTime(), 946720800);
  const CTime t(2024, 2, 29, 23, 58, 7);
  EXPECT_EQ(t.GetYear(), 2024);
  EXPECT_EQ(t.GetMonth(), 2);
  EXPECT_EQ(t.GetDay(), 29);
  EXPECT_EQ(t.GetHour(), 23);
  EXPECT_EQ(t.GetMinute(), 58);
  EXPECT_EQ(t.GetSecond(), 7);
  EXPECT_EQ(t.GetDayOfWeek(), 5);  // a Thursday
  EXPECT_EQ(t.Format("%Y-%m-%d %H:%M:%S"), "2024-02-29 23:58:07");
  // From 23:58:07 to midnight is 1 min 53 s, and the next day is 1 March because 29 February was
  // the leap day.
  EXPECT_EQ((CTime(2024, 3, 1, 0, 0, 0) - t).GetTotalSeconds(), 113);
}

TEST(CTime, DaylightSavingIsDecidedByTheDate) {
  // POSIX counts offsets westwards, so -1 is one hour ahead of UTC. Summer time runs from the last
  // Sunday of March to the last Sunday of October.
  ZoneGuard zone("CET-1CEST,M3.5.0,M10.5.0/3");
  EXPECT_EQ(CTime(2024, 1, 15, 12, 0, 0).GetTime(), 1705316400);  // 11:00 UTC
  EXPECT_EQ(CTime(2024, 7, 15, 12, 0, 0).GetTime(), 1721037600);  // 10:00 UTC
  EXPECT_EQ(CTime(2024, 7, 15, 12, 0, 0).GetHour(), 12);
}

TEST(CTime, FieldsOutOfTheirRangesAreRefused) {
  // Each row breaks a single field and keeps the others good, so a throw can be put down to that
  // field.
  const int bad[][6] = {{1899, 12, 31, 0, 0, 0}, {2000, 0, 1, 0, 0, 0},  {2000, 13, 1, 0, 0, 0},
                        {2000, 1, 0, 0, 0, 0},    {2000, 1, 32, 0, 0, 0}, {2000, 1, 1, 24, 0, 0},
                        {2000, 1, 1, 0, 60, 0},   {2000, 1, 1, 0, 0, 60}, {2000, 1, 1, -1, 0, 0}};
  for (const auto& f : bad)
    EXPECT_THROW(CTime(f[0], f[1], f[2], f[3], f[4], f[5]), CInvalidArgException) << f[0] << "-" << f[1] << "-" << f[2];
}

TEST(CTimeSpan, PartsOfADuration) {
  // 86400 + 3600 + 60 + 1.
  const CTimeSpan s(90061);  // one day, one hour, one minute, one second
  EXPECT_EQ(s.GetDays(), 1);
  EXPECT_EQ(s.GetHours(), 1);
  EXPECT_EQ(s.GetMinutes(), 1);
  EXPECT_EQ(s.GetSeconds(), 1);
  // 90061 / 60 is 1501 with one second over, which is dropped.
  EXPECT_EQ(s.GetTotalMinutes(), 1501);
  EXPECT_EQ(CTimeSpan(1, 1, 1, 1), s);
  EXPECT_LT(CTimeSpan(5), s);
}

TEST(COleDateTime, DaysSinceTheEndOf1899) {
  // The whole part counts days from 30 December 1899 and the fraction's size is the time of day,
  // even below zero: 06:00 on the day before is -1 and a quarter, written -1.25, not -0.75.
  // Weekdays run from 1 for Sunday to 7 for Saturday.
  const struct {
    int y, mo, d, h, mi, s;
    double date;
    int dayOfWeek;
  } cases[] = {
      {1899, 12, 30, 0, 0, 0, 0.0, 7},        {1900, 1, 1, 0, 0, 0, 2.0, 2},
      {2000, 1, 1, 0, 0, 0, 36526.0, 7},      {2000, 1, 1, 12, 0, 0, 36526.5, 7},
      {1899, 12, 29, 6, 0, 0, -1.25, 6},      {1970, 1, 1, 0, 0, 0, 25569.0, 5},
      {2024, 2, 29, 18, 0, 0, 45351.75, 5},
  };
  for (const auto& c : cases) {
    const COleDateTime t(c.y, c.mo, c.d, c.h, c.mi, c.s);
    ASSERT_EQ(t.GetStatus(), COleDateTime::valid);
    EXPECT_DOUBLE_EQ(t.m_dt, c.date) << c.y << "-" << c.mo << "-" << c.d;
    const COleDateTime back(c.date);
    EXPECT_EQ(back.GetYear(), c.y);
    EXPECT_EQ(back.GetMonth(), c.mo);
    EXPECT_EQ(back.GetDay(), c.d);
    EXPECT_EQ(back.GetHour(), c.h);
    EXPECT_EQ(back.GetMinute(), c.mi);
    EXPECT_EQ(back.GetSecond(), c.s);
    EXPECT_EQ(back.GetDayOfWeek(), c.dayOfWeek);
  }
  // Seconds survive the fraction's rounding over the whole range.
  for (int year = 100; year <= 9999; year += 97) {
    // One second before New Year, a fraction rounded up would change the year as well as the
    // second.
    const COleDateTime t(year, 12, 31, 23, 59, 59);
    EXPECT_EQ(t.GetYear(), year);
    EXPECT_EQ(t.GetSecond(), 59);
  }
  // 90 s is no exact binary fraction of a day, hence the tolerance.
  EXPECT_NEAR((COleDateTime(2000, 1, 1, 0, 1, 30) - COleDateTime(2000, 1, 1, 0, 0, 0)).GetTotalSeconds(), 90, 1e-6);
}

TEST(COleDateTime, AnInvalidDateHasNoFields) {
  COleDateTime t;
  EXPECT_EQ(t.SetDateTime(2023, 2, 29, 0, 0, 0), 1);
  EXPECT_EQ(t.GetStatus(), COleDateTime::invalid);
  EXPECT_EQ(t.GetYear(), -1);
  EXPECT_EQ(t.GetSecond(), -1);
  EXPECT_EQ(COleDateTime(2000, 1, 1, 0, 0, 60).GetStatus(), COleDateTime::invalid);
  EXPECT_EQ(COleDateTime(99, 1, 1, 0, 0, 0).GetStatus(), COleDateTime::invalid);
  // Finite, but far beyond the range of any integer day count.
  COleDateTime huge(1e300);
  EXPECT_EQ(huge.GetYear(), -1);
}

}  // namespace
