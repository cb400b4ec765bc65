/*
 * Checks SimpDateTime as a value, with its copying, comparison, arithmetic and validity, and its
 * conversions to and from second counts, struct tm, Boost's ptime and local time. A field holds a
 * number or the marker -2 for not defined, and much of the testing is about how operations treat
 * that marker. Errors surface as null, false, -1 or an exception depending on the function, and
 * the tests pin down which. Tests that rely on the machine's zone set it with ZoneScope inside the
 * block or test that needs it.
 */
#include <gtest/gtest.h>

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "utilities/datetime/OvTime.h"
#include "utilities/datetime/SimpDateTime.h"
#include "utilities/tests/ZoneTestSupport.h"

namespace {

using OvTimeUtl::Duration;
using OvTimeUtl::SimpDateTime;
namespace bp = boost::posix_time;

using zonetest::ZoneScope;

// Reads with false, so a field that is still -2 shows as such and is not hidden behind its
// default. The weekday is not compared; tests that care about it check it themselves.
void ExpectFields(const SimpDateTime& v, int y, int mo, int d, int h, int mi, int s, long ms) {
  EXPECT_EQ(v.GetYear(false), y);
  EXPECT_EQ(v.GetMonth(false), mo);
  EXPECT_EQ(v.GetDay(false), d);
  EXPECT_EQ(v.GetHour(false), h);
  EXPECT_EQ(v.GetMinute(false), mi);
  EXPECT_EQ(v.GetSecond(false), s);
  EXPECT_EQ(v.GetMillisec(false), ms);
}

TEST(DateTimeValueTest, DefaultValueIsEmptyUtcAndOk) {
  SimpDateTime v;
  EXPECT_TRUE(v.IsEmpty());
  EXPECT_TRUE(v.IsOK());
  EXPECT_TRUE(v.IsUTC());
  // With true a getter replaces the marker by a default, which together make 1970-01-01 00:00;
  // with false it returns what is stored.
  EXPECT_EQ(v.GetYear(true), 1970);
  EXPECT_EQ(v.GetYear(false), -2);
  EXPECT_EQ(v.GetMonth(true), 1);
  EXPECT_EQ(v.GetDay(true), 1);
  EXPECT_EQ(v.GetHour(true), 0);
  EXPECT_EQ(v.GetMillisec(true), 0);
  EXPECT_FALSE(v.IsYearDefined());
  // Defined and valid are separate questions. A field at -2 is not defined yet valid, while the
  // minute set to -1 below is defined but not valid.
  EXPECT_TRUE(v.IsYearValid());

  v.SetWeekday(3);  // the weekday does not count for emptiness
  EXPECT_TRUE(v.IsEmpty());
  v.SetMinute(-1);
  EXPECT_FALSE(v.IsEmpty());
  EXPECT_FALSE(v.IsOK());
  EXPECT_FALSE(v.IsMinuteValid());
  EXPECT_TRUE(v.IsMinuteDefined());
  v.Reset();
  EXPECT_TRUE(v.IsEmpty());
}

TEST(DateTimeValueTest, CopyKeepsFieldsOnlyAssignmentKeepsAll) {
  SimpDateTime v(2009, 6, 15, 1, 13, 45, 30, 0);
  v.SetTimeType(SimpDateTime::Local);
  v.SetCurrentTimeZone("CET-1CEST,M3.5.0,M10.5.0/3");

  // Copy construction takes the fields but drops the time type and the zone, so a local 13:45
  // turns into a value that calls itself UTC. The copy still equals v, because == does not look at
  // either. Passing a SimpDateTime by value loses them in the same way.
  SimpDateTime copy(v);
  EXPECT_EQ(copy, v);
  EXPECT_TRUE(copy.IsUTC());
  EXPECT_EQ(copy.GetCurrentTimeZone(), "");

  // Declared first and assigned on the next line on purpose: written as one statement, this would
  // call the copy constructor and lose the zone.
  SimpDateTime assigned;
  assigned = v;
  EXPECT_FALSE(assigned.IsUTC());
  EXPECT_EQ(assigned.GetCurrentTimeZone(), "CET-1CEST,M3.5.0,M10.5.0/3");

  // Set empties the zone and makes the value UTC again.
  assigned.Set(OvTimeUtl::TimeStruct());
  EXPECT_TRUE(assigned.IsUTC());
  EXPECT_EQ(assigned.GetCurrentTimeZone(), "");
}

TEST(DateTimeValueTest, ComparisonIgnoresWeekdayAndSortsMarkersFirst) {
  SimpDateTime a(2009, 6, 15, 1, 0, 0, 0, 0), b(2009, 6, 15, 4, 0, 0, 0, 0);
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a != b);
  // Markers are compared as plain numbers. Year -2 is less than 1400, so a value without a year
  // sorts before every value with a real one.
  SimpDateTime noYear(-2, 6, 15, -2, 0, 0, 0, 0), early(1400, 1, 1, -2, 0, 0, 0, 0);
  EXPECT_TRUE(noYear < early);
  EXPECT_TRUE(early > noYear);
  SimpDateTime later(2009, 6, 15, -2, 0, 0, 0, 1);
  EXPECT_TRUE(a < later);
  EXPECT_TRUE(a <= later);
  EXPECT_TRUE(later >= a);
  EXPECT_TRUE(a <= b);
  EXPECT_TRUE(a >= b);
  EXPECT_FALSE(a < b);
}

// Second counts and their UTC calendar fields, from
// reference/datetime_reference.py.
struct Instant {
  // wday counts from Sunday as 0 and yday from 0, as in struct tm, but year and month are the
  // usual calendar numbers, so the test adds 1900 and 1 to the tm fields.
  long long seconds;
  int year, month, day, hour, minute, second, wday, yday;
};
// Negative counts must round down: -1 is 23:59:59 of the day before, not second 0. 2000 is a leap
// year and 2100 is not, so 29 February 2000 and 1 March 2100 both have yday 59. 2147483648 is one
// more than a signed 32-bit count can hold. The 1601 and 30827 rows are the first and last seconds
// accepted, as the next test shows from the other side.
const Instant kInstants[] = {
    {0LL, 1970, 1, 1, 0, 0, 0, 4, 0},
    {-86400LL, 1969, 12, 31, 0, 0, 0, 3, 364},
    {-1LL, 1969, 12, 31, 23, 59, 59, 3, 364},
    {1230767999LL, 2008, 12, 31, 23, 59, 59, 3, 365},
    {1230768000LL, 2009, 1, 1, 0, 0, 0, 4, 0},
    {951825600LL, 2000, 2, 29, 12, 0, 0, 2, 59},
    {978307199LL, 2000, 12, 31, 23, 59, 59, 0, 365},
    {4102444800LL, 2100, 1, 1, 0, 0, 0, 5, 0},
    {4107585600LL, 2100, 3, 1, 12, 0, 0, 1, 59},
    {-2203891200LL, 1900, 3, 1, 0, 0, 0, 4, 59},
    {-11644473600LL, 1601, 1, 1, 0, 0, 0, 1, 0},
    {2147483648LL, 2038, 1, 19, 3, 14, 8, 2, 18},
    {253402300799LL, 9999, 12, 31, 23, 59, 59, 5, 364},
    {910670515199LL, 30827, 12, 31, 23, 59, 59, 5, 364},
};

TEST(DateTimeValueTest, SecondCountsToUtcCalendarAndBack) {
  for (const auto& c : kInstants) {
    SCOPED_TRACE(c.seconds);
    // The functions take a pointer to std::int64_t, which on some platforms is a different type
    // from long long, so the count is copied first.
    const std::int64_t s = c.seconds;
    struct tm t;
    ASSERT_EQ(ovgmtime_r(&s, &t), &t);
    EXPECT_EQ(t.tm_year + 1900, c.year);
    EXPECT_EQ(t.tm_mon + 1, c.month);
    EXPECT_EQ(t.tm_mday, c.day);
    EXPECT_EQ(t.tm_hour, c.hour);
    EXPECT_EQ(t.tm_min, c.minute);
    EXPECT_EQ(t.tm_sec, c.second);
    EXPECT_EQ(t.tm_wday, c.wday);
    EXPECT_EQ(t.tm_yday, c.yday);
    EXPECT_EQ(t.tm_isdst, 0);
    // The way back must return the same count, also for seconds before 1970.
    EXPECT_EQ(ovmkgmtime(&t), s);

    // The C-style functions reach the year 30827, but SimpDateTime is bound to Boost's calendar,
    // which ends with 9999.
    if (c.year <= 9999) {
      SimpDateTime v(s);
      ExpectFields(v, c.year, c.month, c.day, c.hour, c.minute, c.second, 0);
      EXPECT_EQ(v.GetWeekday(), c.wday);
    }
  }
}

TEST(DateTimeValueTest, SecondCountsOutsideTheCalendarSpanGiveNull) {
  struct tm t;
  char text[26];
  // The first two are one second beyond either end of the span. The extremes of the type must also
  // come back as null and not wrap round into a plausible date.
  const std::int64_t outside[] = {-11644473601LL, 910670515200LL, INT64_MIN, INT64_MAX};
  for (std::int64_t s : outside) {
    SCOPED_TRACE(s);
    EXPECT_EQ(ovgmtime_r(&s, &t), nullptr);
    EXPECT_EQ(ovlocaltime_r(&s, &t), nullptr);
    EXPECT_EQ(ovctime_r(&s, text), nullptr);
  }
  // The value itself follows the date library's years.
  EXPECT_THROW(SimpDateTime(std::int64_t(253402300800LL)), boost::gregorian::bad_year);
  EXPECT_THROW(SimpDateTime(INT64_MIN), boost::gregorian::bad_year);
}

TEST(DateTimeValueTest, AsctimeTexts) {
  struct tm t = {};
  t.tm_year = 2009 - 1900;
  t.tm_mon = 5;
  t.tm_mday = 5;
  t.tm_hour = 7;
  t.tm_min = 3;
  t.tm_sec = 9;
  t.tm_wday = 5;
  char text[26];
  EXPECT_EQ(ovasctime_r(&t, text), text);
  // The day has a leading zero where the C library's asctime would pad with a space. With the
  // newline and the terminating zero the text fills the 26 characters exactly.
  EXPECT_STREQ(text, "Fri Jun 05 07:03:09 2009\n");

  // Out-of-range names are written empty, never read past their tables.
  t.tm_wday = 9;
  t.tm_mon = -1;
  ovasctime_r(&t, text);
  // Only the names go missing; the space after each stays, hence the two at the start.
  EXPECT_STREQ(text, "  05 07:03:09 2009\n");

  const std::int64_t zero = 0;
  {
    ZoneScope zone("UTC0");
    ASSERT_EQ(ovctime_r(&zero, text), text);
    EXPECT_STREQ(text, "Thu Jan 01 00:00:00 1970\n");
  }
  {
    // In the C library's zone strings the number is what is added to local time to reach UTC, so
    // -9 means nine hours ahead and second 0 reads 09:00.
    ZoneScope zone("JST-9");  // a zone without daylight saving
    ASSERT_EQ(ovctime_r(&zero, text), text);
    EXPECT_STREQ(text, "Thu Jan 01 09:00:00 1970\n");
  }
}

TEST(DateTimeValueTest, LocalTimeFollowsTheMachinesZone) {
  // The zone is one hour ahead of UTC, and two from the last Sunday of March to the last Sunday of
  // October. 12:00 UTC therefore reads 14 in June with isdst 1, and 13 in January with isdst 0.
  ZoneScope zone("CET-1CEST,M3.5.0,M10.5.0/3");
  struct Case {
    std::int64_t seconds;
    int hour, mday, isdst;
  };
  const Case cases[] = {
      {1245067200LL, 14, 15, 1},   // 2009-06-15 12:00 UTC, summer
      {1232020800LL, 13, 15, 0},   // 2009-01-15 12:00 UTC, winter
      {1230767999LL, 0, 1, 0},     // 2008-12-31 23:59:59 UTC is already 2009 here
      {4102444800LL, 1, 1, 0},     // beyond 2038
      {-2208988800LL, 1, 1, 0},    // 1900-01-01 00:00 UTC
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    struct tm t;
    ASSERT_EQ(ovlocaltime_r(&c.seconds, &t), &t);
    EXPECT_EQ(t.tm_hour, c.hour);
    EXPECT_EQ(t.tm_mday, c.mday);
    EXPECT_EQ(t.tm_isdst, c.isdst);
  }
}

TEST(DateTimeValueTest, MillisecondArithmeticCarriesAcrossYearEnds) {
  SimpDateTime v(2008, 12, 31, -2, 23, 59, 59, 0);
  // 23:59:59.000 plus 1.5 seconds is 00:00:00.500, which carries through day, month and year at
  // once.
  v += 1500L;
  ExpectFields(v, 2009, 1, 1, 0, 0, 0, 500);
  // The start had no weekday. The arithmetic fills it in from the new date, here a Thursday.
  EXPECT_EQ(v.GetWeekday(), 4);
  v -= 1500L;
  ExpectFields(v, 2008, 12, 31, 23, 59, 59, 0);
  SimpDateTime w = v + 86400000L;
  ExpectFields(w, 2009, 1, 1, 23, 59, 59, 0);
  ExpectFields(w - 86400000L, 2008, 12, 31, 23, 59, 59, 0);

  // Markers read as their defaults and come back as real values.
  SimpDateTime partial(2008, 2, 28, -2, -2, -2, -2, -2);
  partial += 86400000L;
  ExpectFields(partial, 2008, 2, 29, 0, 0, 0, 0);
}

TEST(DateTimeValueTest, DurationArithmeticOverLeapDaysAndMonthEnds) {
  struct Case {
    SimpDateTime start;
    Duration span;
    bool subtract;
    int y, mo, d, h, mi, s;
  };
  // Duration takes years, months, days, hours, minutes, seconds and milliseconds. Years and months
  // keep the day where they can and otherwise stop at the month's end: 2008-02-29 plus a year is
  // 2009-02-28, and 31 January plus a month is 28 February. Days and times carry over as usual, so
  // 23:00 plus 2:30 on 31 December is 01:30 on 1 January.
  const Case cases[] = {
      {SimpDateTime(2008, 2, 28, -2, 12, 0, 0, 0), Duration(0, 0, 1, 0, 0, 0, 0), false, 2008, 2, 29, 12, 0, 0},
      {SimpDateTime(2009, 2, 28, -2, 12, 0, 0, 0), Duration(0, 0, 1, 0, 0, 0, 0), false, 2009, 3, 1, 12, 0, 0},
      {SimpDateTime(2008, 2, 29, -2, 0, 0, 0, 0), Duration(1, 0, 0, 0, 0, 0, 0), false, 2009, 2, 28, 0, 0, 0},
      {SimpDateTime(2009, 1, 31, -2, 0, 0, 0, 0), Duration(0, 1, 0, 0, 0, 0, 0), false, 2009, 2, 28, 0, 0, 0},
      {SimpDateTime(2009, 3, 1, -2, 0, 0, 0, 0), Duration(0, 0, 1, 0, 0, 0, 0), true, 2009, 2, 28, 0, 0, 0},
      {SimpDateTime(2008, 3, 1, -2, 0, 0, 0, 0), Duration(0, 0, 1, 0, 0, 0, 0), true, 2008, 2, 29, 0, 0, 0},
      {SimpDateTime(2008, 12, 31, -2, 23, 0, 0, 0), Duration(0, 0, 0, 2, 30, 0, 0), false, 2009, 1, 1, 1, 30, 0},
      {SimpDateTime(2009, 1, 1, -2, 0, 30, 0, 0), Duration(0, 0, 0, 1, 0, 0, 0), true, 2008, 12, 31, 23, 30, 0},
      {SimpDateTime(2009, 6, 15, -2, 10, 0, 0, 0), Duration(1, 2, 3, 4, 5, 6, 0), false, 2010, 8, 18, 14, 5, 6},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(n++);
    SimpDateTime v = c.start;
    v.Add(c.span, c.subtract);
    ExpectFields(v, c.y, c.mo, c.d, c.h, c.mi, c.s, 0);
    // The operators must give the same result as Add, whose second argument true means subtract.
    SimpDateTime viaOperator = c.subtract ? c.start - c.span : c.start + c.span;
    EXPECT_EQ(viaOperator, v);
  }
}

// 29 February 2009 does not exist. Adding a Duration to such a value changes neither its fields
// nor its time type and gives no sign of it, so callers who need to know must check the value
// first.
TEST(DateTimeValueTest, DurationArithmeticLeavesAnInvalidValueAlone) {
  SimpDateTime v(2009, 2, 29, -2, 0, 0, 0, 0);
  v.SetTimeType(SimpDateTime::Local);
  v += Duration(0, 0, 1, 0, 0, 0, 0);
  ExpectFields(v, 2009, 2, 29, 0, 0, 0, 0);
  EXPECT_FALSE(v.IsUTC());
}

TEST(DateTimeValueTest, CheckIfValidDate) {
  struct Case {
    SimpDateTime v;
    bool valid;
  };
  // Fields at -2 are left out of the check, while -1 always fails. Hour 24 stands only for the end
  // of a day: 24:00 passes, 24:30 does not, and neither does 24 with one millisecond. A weekday
  // must agree with a full date, but is accepted alone when there is no date to compare it with.
  const Case cases[] = {
      {SimpDateTime(2009, 2, 29, -2, -2, -2, -2, -2), false},
      {SimpDateTime(2008, 2, 29, -2, -2, -2, -2, -2), true},
      {SimpDateTime(1900, 2, 29, -2, -2, -2, -2, -2), false},
      {SimpDateTime(2000, 2, 29, -2, -2, -2, -2, -2), true},
      {SimpDateTime(-2, 2, 29, -2, -2, -2, -2, -2), false},  // common year when the year is open
      {SimpDateTime(-2, -2, 31, -2, -2, -2, -2, -2), true},
      {SimpDateTime(-2, -2, 32, -2, -2, -2, -2, -2), false},
      {SimpDateTime(2009, 4, 31, -2, -2, -2, -2, -2), false},
      {SimpDateTime(2009, 13, 1, -2, -2, -2, -2, -2), false},
      {SimpDateTime(2009, 0, 1, -2, -2, -2, -2, -2), false},
      {SimpDateTime(2009, 1, 0, -2, -2, -2, -2, -2), false},
      {SimpDateTime(-1, 1, 1, -2, -2, -2, -2, -2), false},
      {SimpDateTime(2009, 6, 15, -2, 24, 0, -2, -2), true},
      {SimpDateTime(2009, 6, 15, -2, 24, 30, -2, -2), false},
      {SimpDateTime(2009, 6, 15, -2, 24, -2, -2, 1), false},
      {SimpDateTime(2009, 6, 15, -2, 25, -2, -2, -2), false},
      {SimpDateTime(2009, 6, 15, 1, -2, -2, -2, -2), true},  // a Monday
      {SimpDateTime(2009, 6, 15, 2, -2, -2, -2, -2), false},
      {SimpDateTime(2009, 6, 15, -1, -2, -2, -2, -2), false},
      {SimpDateTime(-2, -2, -2, 5, -2, -2, -2, -2), true},
      {SimpDateTime(-2, -2, -2, -2, 23, 59, 59, 999), true},
      {SimpDateTime(-2, -2, -2, -2, 23, 60, -2, -2), false},
      {SimpDateTime(-2, -2, -2, -2, 23, -2, 60, -2), false},
      {SimpDateTime(-2, -2, -2, -2, -2, -2, -2, 5000), true},  // no upper bound
      {SimpDateTime(-2, -2, -2, -2, -2, -2, -2, -1), false},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(n++);
    EXPECT_EQ(OvTimeUtl::CheckIfValidDate(c.v), c.valid);
  }
}

// The date library of Boost 1.74 serves the years 1400 to 9999.
TEST(DateTimeValueTest, CalendarHelpersAndTheirYearRange) {
  EXPECT_FALSE(OvTimeUtl::GetIsLeapYear(1900));
  EXPECT_TRUE(OvTimeUtl::GetIsLeapYear(2000));
  EXPECT_TRUE(OvTimeUtl::GetIsLeapYear(2008));
  EXPECT_FALSE(OvTimeUtl::GetIsLeapYear(2100));
  EXPECT_EQ(OvTimeUtl::GetTotalDaysInYear(2008), 366);
  EXPECT_EQ(OvTimeUtl::GetTotalDaysInYear(2009), 365);
  for (int year : {1399, 10000, -1}) {
    SCOPED_TRACE(year);
    // A try block is used in place of EXPECT_THROW so that the message can be compared too. It
    // names the year range, so a Boost with other limits would fail here.
    try {
      OvTimeUtl::GetIsLeapYear(year);
      ADD_FAILURE() << "no exception";
    } catch (const boost::gregorian::bad_year& e) {
      EXPECT_STREQ(e.what(), "Year is out of valid range: 1400..9999");
    }
  }
  // A defined year out of range with a month and a day escapes the test.
  EXPECT_THROW(OvTimeUtl::CheckIfValidDate(SimpDateTime(1300, 2, 1, -2, -2, -2, -2, -2)),
               boost::gregorian::bad_year);

  EXPECT_EQ(OvTimeUtl::GetLastDayOfMonth(2008, 2), 29);
  EXPECT_EQ(OvTimeUtl::GetLastDayOfMonth(2009, 2), 28);
  EXPECT_EQ(OvTimeUtl::GetLastDayOfMonth(2009, 12), 31);
  EXPECT_THROW(OvTimeUtl::GetLastDayOfMonth(2009, 13), boost::gregorian::bad_month);
  EXPECT_EQ(OvTimeUtl::GetLastDayOfMonth(SimpDateTime(2008, 2, -2, -2, -2, -2, -2, -2)), 29);
  EXPECT_EQ(OvTimeUtl::GetLastDayOfMonth(SimpDateTime(-2, 2, -2, -2, -2, -2, -2, -2)), 28);
  // The overload taking a value answers 31 for the invalid month -1, where the one taking numbers
  // throws for month 13.
  EXPECT_EQ(OvTimeUtl::GetLastDayOfMonth(SimpDateTime(2009, -1, -2, -2, -2, -2, -2, -2)), 31);
}

TEST(DateTimeValueTest, DayOfWeekYearAndWeekNumber) {
  SimpDateTime v(2009, 6, 15, -2, -2, -2, -2, -2);
  // Three zeros ask about the value's own date; other arguments ask about the date they give,
  // whatever v holds.
  EXPECT_EQ(v.GetDayOfWeek(0, 0, 0), 1);
  // January to May have 151 days in 2009, plus 15 gives 166. This count starts at 1, unlike
  // tm_yday, which is 165 for the same day.
  EXPECT_EQ(v.GetDayOfYear(0, 0, 0), 166);
  EXPECT_EQ(v.GetWeekNumber(0, 0, 0), 25);
  EXPECT_EQ(v.GetDayOfWeek(1970, 1, 1), 4);
  EXPECT_EQ(v.GetDayOfYear(2008, 12, 31), 366);
  // An ISO week belongs to the year that holds its Thursday. Monday 2008-12-29 shares a week with
  // Thursday 2009-01-01, so it is in week 1; Sunday 2010-01-03 still closes week 53 of 2009.
  EXPECT_EQ(v.GetWeekNumber(2008, 12, 29), 1);   // ISO week of the next year
  EXPECT_EQ(v.GetWeekNumber(2010, 1, 3), 53);
  SimpDateTime bad(2009, 2, 30, -2, -2, -2, -2, -2);
  EXPECT_EQ(bad.GetDayOfWeek(0, 0, 0), -1);
  EXPECT_EQ(bad.GetDayOfYear(0, 0, 0), -1);
  EXPECT_EQ(bad.GetWeekNumber(0, 0, 0), -1);
  // An impossible date stored in the value gives -1, but the same kind of date passed as arguments
  // throws.
  EXPECT_THROW(v.GetDayOfWeek(2009, 2, 30), std::out_of_range);
}

TEST(DateTimeValueTest, InstantConversions) {
  SimpDateTime v(2009, 6, 15, -2, 13, 45, 30, 250);
  bp::ptime p;
  v.ToPTime(p);
  EXPECT_EQ(bp::to_iso_extended_string(p), "2009-06-15T13:45:30.250000");
  SimpDateTime back(p);
  EXPECT_EQ(back, v);
  EXPECT_EQ(back.GetWeekday(), 1);

  // Hour 24 rolls into the next day.
  SimpDateTime endOfDay(2008, 12, 31, -2, 24, 0, -2, -2);
  SimpDateTime rolled(endOfDay.ToPTime(p));
  ExpectFields(rolled, 2009, 1, 1, 0, 0, 0, 0);

  // Microseconds are truncated to milliseconds.
  SimpDateTime truncated(bp::ptime(boost::gregorian::date(2009, 6, 15),
                                   bp::microseconds(1999)));
  EXPECT_EQ(truncated.GetMillisec(false), 1);

  // not_a_date_time holds no calendar year, so it ends in the same exception as a year out of
  // range.
  EXPECT_THROW(SimpDateTime(bp::ptime(bp::not_a_date_time)), boost::gregorian::bad_year);
  // Day 31 is a possible day but not in April; day 32 exists in no month. Boost's bad_day_of_month
  // derives from std::out_of_range, so a handler for the latter catches both.
  EXPECT_THROW(SimpDateTime(2009, 4, 31, -2, 0, 0, 0, 0).ToPTime(p), std::out_of_range);
  EXPECT_THROW(SimpDateTime(2009, 4, 32, -2, 0, 0, 0, 0).ToPTime(p),
               boost::gregorian::bad_day_of_month);

  struct tm t = v.ToTM();
  EXPECT_EQ(t.tm_year, 109);
  EXPECT_EQ(t.tm_mon, 5);
  EXPECT_EQ(t.tm_mday, 15);
  EXPECT_EQ(t.tm_wday, 1);
  EXPECT_EQ(t.tm_yday, 165);
  // -1 tells the C library to work out daylight saving itself. A 0 or 1 here would be a claim
  // about the machine's zone that the value cannot make.
  EXPECT_EQ(t.tm_isdst, -1);
  SimpDateTime fromTm(t);
  // struct tm has no place for milliseconds, so the 250 is lost on the way and comes back as 0.
  ExpectFields(fromTm, 2009, 6, 15, 13, 45, 30, 0);

  {
    ZoneScope zone("UTC0");
    EXPECT_EQ(v.ToTimeT(), 1245073530);
  }
  {
    ZoneScope zone("CET-1CEST,M3.5.0,M10.5.0/3");
    // ToTimeT reads the fields as the machine's local time, not as UTC, although v is a UTC value.
    // In June this zone is two hours ahead, so the same fields give a count 7200 seconds smaller.
    EXPECT_EQ(v.ToTimeT(), 1245073530 - 7200);
  }
}

// Zone descriptions are read as the date library reads them: the offset is
// what is added to UTC (so central Europe is +1, unlike the C library's TZ).
TEST(DateTimeValueTest, LocalAndUtcThroughPosixZones) {
  const std::string zone = "CET+1CEST,M3.5.0,M10.5.0/3";
  SimpDateTime summer(2009, 6, 15, -2, 12, 0, 0, 0);
  summer.ToLocal(zone);
  EXPECT_FALSE(summer.IsUTC());
  ExpectFields(summer, 2009, 6, 15, 14, 0, 0, 0);
  summer.ToLocal(zone);  // already local: nothing changes
  ExpectFields(summer, 2009, 6, 15, 14, 0, 0, 0);
  summer.ToUTC(zone);
  EXPECT_TRUE(summer.IsUTC());
  ExpectFields(summer, 2009, 6, 15, 12, 0, 0, 0);

  SimpDateTime winter(2008, 12, 31, -2, 23, 30, 0, 0);
  winter.SetCurrentTimeZone(zone);
  winter.ToLocal("");  // the stored zone
  ExpectFields(winter, 2009, 1, 1, 0, 30, 0, 0);

  SimpDateTime noZone(2009, 6, 15, -2, 12, 0, 0, 0);
  noZone.ToLocal("");
  // With no zone to go by, ToLocal returns without an error and the value stays UTC. IsUTC is how
  // a caller can tell that nothing was converted.
  EXPECT_TRUE(noZone.IsUTC());
  ExpectFields(noZone, 2009, 6, 15, 12, 0, 0, 0);

  // A local time inside the hour skipped in spring is read in standard time.
  SimpDateTime skipped(2009, 3, 29, -2, 2, 30, 0, 0);
  // A new value starts as UTC, so its fields must be declared local before the conversion back.
  skipped.SetTimeType(SimpDateTime::Local);
  skipped.ToUTC(zone);
  // On 29 March 2009 the clock jumps from 2:00 to 3:00. Taking 2:30 as standard time subtracts one
  // hour and gives 1:30 UTC; summer time would have given 0:30.
  ExpectFields(skipped, 2009, 3, 29, 1, 30, 0, 0);

  SimpDateTime bad(2009, 6, 15, -2, 12, 0, 0, 0);
  EXPECT_ANY_THROW(bad.ToLocal("not a zone"));
}

// The result is what remains after the whole seconds, in milliseconds. -2.5 seconds leaves -500,
// and 1.234567 seconds leaves 234.567, so microseconds survive as decimals.
TEST(DateTimeValueTest, FractionalMillisecondsKeepTheSign) {
  EXPECT_DOUBLE_EQ(OvTimeUtl::FractionalToMillisec(bp::milliseconds(2500)), 500.0);
  EXPECT_DOUBLE_EQ(OvTimeUtl::FractionalToMillisec(bp::milliseconds(-2500)), -500.0);
  EXPECT_DOUBLE_EQ(OvTimeUtl::FractionalToMillisec(bp::microseconds(1234567)), 234.567);
  EXPECT_DOUBLE_EQ(OvTimeUtl::FractionalToMillisec(bp::seconds(3)), 0.0);
}

TEST(DateTimeValueTest, NowIsCloseToTheSystemClock) {
  // Between two readings of the system clock, however long the call takes;
  // a second either side for the clocks' different resolutions.
  const std::int64_t before = std::time(nullptr);
  SimpDateTime now = OvTimeUtl::Now(true);
  const std::int64_t after = std::time(nullptr);
  EXPECT_TRUE(now.IsUTC());
  bp::ptime at, earliest, latest;
  now.ToPTime(at);
  SimpDateTime(before - 1).ToPTime(earliest);
  // after is cut to whole seconds, so the true time may be almost a second later. Adding 2 covers
  // that second and leaves one as margin.
  SimpDateTime(after + 2).ToPTime(latest);
  EXPECT_GE(at, earliest);
  EXPECT_LT(at, latest);
  // As the type still says UTC, a later ToLocal with a zone would shift these hours a second time.
  SimpDateTime local = OvTimeUtl::Now(false);
  EXPECT_TRUE(local.IsUTC());  // the fields are local, the type stays
  EXPECT_TRUE(OvTimeUtl::CheckIfValidDate(local));
}

}  // namespace
