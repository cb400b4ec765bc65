// The grid pickers: user changes moved onto the grid of a resolution and a
// reference (also decades from the reference), the seconds wrap, the span
// picker's clock face, limits and steps, and the range queries.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <string>

#include "platform/classlib/CException.h"
#include "platform/window/headless/Driver.h"
#include "winframework/controls/TimeControls.h"
#include "winframework/tests/ControlsTestSupport.h"

namespace {

// The value-initialised structure leaves the day of the week and the milliseconds at zero.
SYSTEMTIME Fields(int year, int month, int day, int hour, int minute, int second) {
  SYSTEMTIME t{};
  t.wYear = static_cast<WORD>(year);
  t.wMonth = static_cast<WORD>(month);
  t.wDay = static_cast<WORD>(day);
  t.wHour = static_cast<WORD>(hour);
  t.wMinute = static_cast<WORD>(minute);
  t.wSecond = static_cast<WORD>(second);
  return t;
}

// Taking the base class lets the same helper read both the restricted picker and the span picker.
std::string Shown(const CDateTimeCtrl& picker) {
  SYSTEMTIME t{};
  picker.GetTime(&t);
  return std::string(OvFormatDateTime(t, "HH:mm:ss"));
}

// Each test runs with the process's time zone set to UTC and with a parent window that logs
// notifications. The zone is global state, so TearDown has to put it back for the tests that
// follow.
class TimeTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The grid is in seconds since 1970 UTC; a clock on UTC keeps the
    // expected local fields plain.
    const char* tz = getenv("TZ");
    // The text is copied before setenv, which may invalidate the pointer from getenv. The flag
    // beside it tells an unset variable from an empty one, so that TearDown can remove it again.
    m_oldTz = tz ? tz : "";
    m_hadTz = tz != nullptr;
    setenv("TZ", "UTC", 1);
    // The C library takes up a changed TZ for its local time functions here, and again after the
    // restore.
    tzset();
    ASSERT_TRUE(parent.Create(nullptr, "parent", WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
  }
  void TearDown() override {
    parent.DestroyWindow();
    if (m_hadTz) setenv("TZ", m_oldTz.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }
  ui::test::Driver driver;
  ctltest::LogParent parent;
  std::string m_oldTz;
  bool m_hadTz = false;
};

// With a step of 300 seconds from reference 0 the grid is every full five minutes. The direction
// of the change decides the rounding: 10:00 to 10:01 goes up to 10:05, and 10:05 to 10:04 goes
// down to 10:00. Rounding to the nearest point would undo both steps.
TEST_F(TimeTest, UserChangesMoveToTheGridInTheirDirection) {
  RestrictedTimeCtrl picker;
  ASSERT_TRUE(picker.Create(WS_CHILD | WS_VISIBLE | DTS_TIMEFORMAT, CRect(0, 0, 100, 20), &parent, 10));
  picker.SetTimeResolution(300, 0);
  struct Case {
    SYSTEMTIME from, to;
    const char* shown;
  } cases[] = {
      {Fields(2024, 5, 6, 10, 0, 0), Fields(2024, 5, 6, 10, 1, 0), "10:05:00"},
      {Fields(2024, 5, 6, 10, 5, 0), Fields(2024, 5, 6, 10, 4, 0), "10:00:00"},
      {Fields(2024, 5, 6, 10, 5, 0), Fields(2024, 5, 6, 10, 5, 0), "10:05:00"},
      // Far beyond 2038 the grid still holds (64-bit differences).
      {Fields(2040, 3, 1, 8, 0, 0), Fields(2040, 3, 1, 8, 1, 0), "08:05:00"},
      {Fields(2040, 3, 1, 8, 0, 0), Fields(2040, 3, 1, 7, 57, 0), "07:55:00"},
  };
  for (const Case& c : cases) {
    SYSTEMTIME from = c.from;
    picker.SetTime(&from);
    // Clearing after SetTime leaves only what ChangeByUser sends to be counted.
    parent.notifications.clear();
    picker.ChangeByUser(&c.to);
    EXPECT_EQ(Shown(picker), c.shown);
    // The remembered last time must follow the rounded value, not the one the user entered.
    EXPECT_EQ(picker.GetLastTime(), picker.GetTime());
    EXPECT_EQ(picker.GetTime() % 300, 0);
    ASSERT_EQ(parent.notifications.size(), 1u) << "the parent sees the change as well";
    EXPECT_EQ(parent.notifications[0], DTN_DATETIMECHANGE);
  }
  // Setting a value never moves it onto the grid.
  SYSTEMTIME off = Fields(2024, 5, 6, 10, 2, 0);
  picker.SetTime(&off);
  EXPECT_EQ(Shown(picker), "10:02:00");
}

// The grid functions work without a created window. Before the reference the difference is
// negative, and C++ division truncates towards zero, so upwards and downwards need care: 100
// seconds before it lies between reference - 300 and the reference itself.
TEST_F(TimeTest, TheGridHoldsForTimesBeforeTheReference) {
  RestrictedTimeCtrl picker;
  const std::int64_t reference = 4102444800;  // 2100-01-01 00:00 UTC
  picker.SetTimeResolution(300, reference);
  EXPECT_EQ(picker.GetNearestTimeUpwards(reference - 100), reference);
  EXPECT_EQ(picker.GetNearestTimeDownwards(reference - 100), reference - 300);
  // A time already on the grid stays where it is.
  EXPECT_EQ(picker.GetNearestTimeUpwards(reference - 300), reference - 300);
  // A year-2040 time lies more than 2^31 seconds from a 1970 reference.
  picker.SetTimeResolution(7, 1);
  // The difference from the reference is 2213999999, above the 32-bit limit of 2147483647. It
  // leaves a remainder of 1 when divided by 7, so the next grid point upwards is 6 seconds later,
  // at 2214000006.
  const std::int64_t t2040 = 2214000000;
  const std::int64_t up = picker.GetNearestTimeUpwards(t2040);
  EXPECT_EQ((up - 1) % 7, 0);
  EXPECT_GE(up, t2040);
  EXPECT_LT(up - t2040, 7);
}

TEST_F(TimeTest, SecondsSteppedDownFromZeroGoBackOneSecond) {
  RestrictedTimeCtrl picker;
  ASSERT_TRUE(picker.Create(WS_CHILD | WS_VISIBLE | DTS_TIMEFORMAT, CRect(0, 0, 100, 20), &parent, 10));
  SYSTEMTIME start = Fields(2024, 5, 6, 12, 30, 0);
  picker.SetTime(&start);
  // Stepping the seconds field down from 0 gives 59 with the minute unchanged, which looks like a
  // jump of 59 seconds forwards. The picker must read it as one second back, carrying into the
  // minute.
  const SYSTEMTIME wrapped = Fields(2024, 5, 6, 12, 30, 59);
  picker.ChangeByUser(&wrapped);
  EXPECT_EQ(Shown(picker), "12:29:59");
}

TEST_F(TimeTest, TheSpanPickerClampsAndShowsItsClockFace) {
  TimeSpanCtrl span;
  ASSERT_TRUE(span.Create(WS_CHILD | WS_VISIBLE | DTS_TIMEFORMAT, CRect(0, 0, 100, 20), &parent, 11));
  EXPECT_EQ(span.GetFormat(), "HH:mm:ss");
  struct Case {
    std::int64_t value;
    // The shown text is the span as a clock time: 3725 is 1 * 3600 + 2 * 60 + 5, so 01:02:05.
    const char* shown;
    std::int64_t stored;
  } cases[] = {{0, "00:00:01", 1}, {90000, "23:59:59", 86399}, {3725, "01:02:05", 3725}};
  // Spans are held between 1 and 86399 seconds, the last second of a day, so 0 is raised and 90000
  // is lowered.
  for (const Case& c : cases) {
    span.SetTimeSpan(c.value);
    EXPECT_EQ(Shown(span), c.shown) << c.value;
    EXPECT_EQ(span.GetTimeSpan(), c.stored);
  }
  span.SetMaxTimeSpan(86400);
  EXPECT_EQ(span.GetMaxTimeSpan(), 86399);
  span.SetMinTimeSpan(-5);
  EXPECT_EQ(span.GetMinTimeSpan(), 1);
  // A negative maximum makes no clock time: refused, nothing changes.
  span.SetMaxTimeSpan(-10);
  // The negative maximum is noticed when a span is set, not by SetMaxTimeSpan. The value that must
  // survive is 3725, the last one of the loop above.
  EXPECT_THROW(span.SetTimeSpan(100), CInvalidArgException);
  EXPECT_EQ(span.GetTimeSpan(), 3725);
  EXPECT_EQ(Shown(span), "01:02:05");
}

TEST_F(TimeTest, SpanChangesMoveToTheStep) {
  TimeSpanCtrl span;
  ASSERT_TRUE(span.Create(WS_CHILD | WS_VISIBLE | DTS_TIMEFORMAT, CRect(0, 0, 100, 20), &parent, 11));
  // The steps are multiples of 15 seconds. From 60, a change to 61 goes up to 75; from 75, a
  // change to 74 goes down to 60. A change from 60 to 00:01:59 counts as 59 and goes down to 45.
  span.SetTimeResolution(15);
  struct Case {
    std::int64_t from;
    SYSTEMTIME to;
    const char* shown;
  } cases[] = {
      {60, Fields(2000, 1, 1, 0, 1, 1), "00:01:15"},
      {60, Fields(2000, 1, 1, 0, 1, 59), "00:00:45"},  // the seconds wrapped downwards
      {75, Fields(2000, 1, 1, 0, 1, 14), "00:01:00"},
  };
  for (const Case& c : cases) {
    span.SetTimeSpan(c.from);
    span.ChangeByUser(&c.to);
    EXPECT_EQ(Shown(span), c.shown) << c.from;
  }
}

TEST_F(TimeTest, RangesFillOnlyTheLimitsThatAreSet) {
  RestrictedTimeCtrl picker;
  ASSERT_TRUE(picker.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), &parent, 10));
  SYSTEMTIME lo = Fields(2020, 1, 1, 0, 0, 0);
  // The qualified call picks the base class's SetRange, which takes SYSTEMTIME pointers; the null
  // one leaves the upper limit unset.
  ASSERT_TRUE(picker.CDateTimeCtrl::SetRange(&lo, nullptr));
  // The start values show which outputs are written: the first becomes 2020-01-01 in UTC seconds,
  // and the second must still be 7.
  std::int64_t first = 5, second = 7;
  EXPECT_EQ(picker.GetRange(first, second), GDTR_MIN);
  EXPECT_EQ(first, 1577836800);
  EXPECT_EQ(second, 7);
  EXPECT_TRUE(picker.ResetRange());
  EXPECT_EQ(picker.GetRange(first, second), 0u);
}

}  // namespace
