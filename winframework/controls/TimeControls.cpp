/*
 * Corrects picker values inside the reflected change notification. Each handler reads what the
 * control shows, compares it with the last stored value to find the direction of the step, rounds
 * that way and writes the result back. Setting a value from code skips the rounding but moves the
 * stored value too, so the next user step is measured from it. Both controls divide by their
 * resolution, which therefore must not be zero.
 */
#include "winframework/controls/TimeControls.h"

#include <cstdlib>

#include "platform/classlib/CException.h"

namespace {

// Floor division and remainder, so times before a reference and negative
// spans fall on the same grid as the others.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  // C++ division truncates toward zero, so an inexact quotient of operands with opposite signs is
  // one too high: -7 / 5 gives -1, lowered to -2.
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}
// For a positive b the result lies in 0 to b - 1: FloorMod(-7, 5) is -7 + 10 = 3.
std::int64_t FloorMod(std::int64_t a, std::int64_t b) { return a - b * FloorDiv(a, b); }

// The final -1 leaves it to the runtime to decide whether daylight saving time applies to these
// local fields.
CTime FromFields(int year, int month, int day, int hour, int minute, int second) {
  return CTime(year, month, day, hour, minute, second, -1);
}

}  // namespace

// ---- RestrictedTimeCtrl ----

BEGIN_MESSAGE_MAP(RestrictedTimeCtrl, CDateTimeCtrl)
  ON_NOTIFY_REFLECT_EX(DTN_DATETIMECHANGE, &RestrictedTimeCtrl::OnDateTimeChange)
END_MESSAGE_MAP()

RestrictedTimeCtrl::RestrictedTimeCtrl() : m_lastTime(CTime::GetCurrentTime().GetTime()) {}

// 0 is also a real time, the epoch itself; use an overload returning the status to tell the two
// apart.
std::int64_t RestrictedTimeCtrl::GetTime() const {
  CTime time;
  return CDateTimeCtrl::GetTime(time) == GDT_VALID ? time.GetTime() : 0;
}

BOOL RestrictedTimeCtrl::SetTime(const std::int64_t& time) {
  m_lastTime = time;
  return CDateTimeCtrl::SetTime(CTime(time));
}

BOOL RestrictedTimeCtrl::SetTime(const COleDateTime& time) {
  // Fields of -1 make no time, so an invalid or null date throws before m_lastTime is touched.
  if (time.GetStatus() != COleDateTime::valid) return SetTime(FromFields(-1, -1, -1, -1, -1, -1));
  return SetTime(FromFields(time.GetYear(), time.GetMonth(), time.GetDay(), time.GetHour(), time.GetMinute(),
                            time.GetSecond()));
}

BOOL RestrictedTimeCtrl::SetTime(SYSTEMTIME* time) {
  return SetTime(FromFields(time->wYear, time->wMonth, time->wDay, time->wHour, time->wMinute, time->wSecond));
}

DWORD RestrictedTimeCtrl::GetRange(CTime& minTime, CTime& maxTime) const {
  return CDateTimeCtrl::GetRange(&minTime, &maxTime);
}

DWORD RestrictedTimeCtrl::GetRange(std::int64_t& minTime, std::int64_t& maxTime) const {
  CTime lo(minTime), hi(maxTime);
  const DWORD flags = CDateTimeCtrl::GetRange(&lo, &hi);
  // A limit the control does not have leaves the caller's value unchanged.
  if (flags & GDTR_MIN) minTime = lo.GetTime();
  if (flags & GDTR_MAX) maxTime = hi.GetTime();
  return flags;
}

BOOL RestrictedTimeCtrl::SetRange(const CTime& minTime, const CTime& maxTime) {
  return CDateTimeCtrl::SetRange(&minTime, &maxTime);
}

BOOL RestrictedTimeCtrl::SetRange(const std::int64_t& minTime, const std::int64_t& maxTime) {
  const CTime lo(minTime), hi(maxTime);
  return CDateTimeCtrl::SetRange(&lo, &hi);
}

// Two null pointers remove both limits; the casts select the SYSTEMTIME overload.
BOOL RestrictedTimeCtrl::ResetRange() {
  return CDateTimeCtrl::SetRange(static_cast<const SYSTEMTIME*>(nullptr), static_cast<const SYSTEMTIME*>(nullptr));
}

// Does not move the current value; the new grid applies from the next user change.
void RestrictedTimeCtrl::SetTimeResolution(const std::int64_t& resolution, const std::int64_t& reference) {
  m_resolution = resolution;
  m_reference = reference;
}

void RestrictedTimeCtrl::SetTimeResolution(const CTimeSpan& resolution, const CTime& reference) {
  SetTimeResolution(resolution.GetTotalSeconds(), reference.GetTime());
}

std::int64_t RestrictedTimeCtrl::GetNearestTimeUpwards(const std::int64_t& time) const {
  // The offset from the grid point at or below the time, in 64 bits: a
  // 32-bit difference would wrap for times decades away from the
  // reference.
  const std::int64_t r = FloorMod(time - m_reference, m_resolution);
  return r == 0 ? time : time - r + m_resolution;
}

std::int64_t RestrictedTimeCtrl::GetNearestTimeDownwards(const std::int64_t& time) const {
  const std::int64_t r = FloorMod(time - m_reference, m_resolution);
  return r == 0 ? time : GetNearestTimeUpwards(time) - m_resolution;
}

// Rounds in the direction of the change, since rounding to the closest point would undo small
// steps. With resolution 300, reference 0 and previous 900, candidate 901 gives 1200 and 899 gives
// 600. An equal candidate is returned as it is, even off the grid.
CTime RestrictedTimeCtrl::GetRestrictedTime(const std::int64_t& previous, const std::int64_t& candidate) const {
  if (candidate > previous) return CTime(GetNearestTimeUpwards(candidate));
  if (candidate < previous) return CTime(GetNearestTimeDownwards(candidate));
  return CTime(candidate);
}

BOOL RestrictedTimeCtrl::OnDateTimeChange(NMHDR*, LRESULT* result) {
  std::int64_t time = GetTime();
  // The seconds stepped down from 00 wrap to 59 without the minute
  // following: that is a step back of one second.
  if (time - m_lastTime == 59 && CTime(time).GetSecond() - CTime(m_lastTime).GetSecond() == 59) time -= 60;
  // From 12:05:00 the picker reports 12:05:59, made 12:04:59 above; being below the last time, it
  // rounds down, to 12:00:00 on a five-minute grid.
  time = GetRestrictedTime(m_lastTime, time).GetTime();
  m_lastTime = time;
  CDateTimeCtrl::SetTime(CTime(time));
  *result = 0;
  // FALSE passes the notification on to the parent, which then finds the corrected value in the
  // picker.
  return FALSE;
}

// ---- TimeSpanCtrl ----

BEGIN_MESSAGE_MAP(TimeSpanCtrl, CDateTimeCtrl)
  ON_NOTIFY_REFLECT_EX(DTN_DATETIMECHANGE, &TimeSpanCtrl::OnDateTimeChange)
END_MESSAGE_MAP()

void TimeSpanCtrl::SetTimeSpan(const std::int64_t& span) {
  std::int64_t v = span;
  if (v > m_max) v = m_max;
  else if (v < m_min) v = m_min;
  // Integer division toward zero: a negative span gives negative fields,
  // which no clock shows.
  const auto hour = v / 3600 - 24 * (v / 86400);
  // Example: 3725 gives hour 1, minute 62 - 60 = 2 and second 3725 - 3720 = 5.
  const auto minute = v / 60 - 60 * (v / 3600);
  const auto second = v - 60 * (v / 60);
  // Made first: a span that gives no clock time throws before anything changes.
  const CTime face = FromFields(2000, 1, 1, static_cast<int>(hour), static_cast<int>(minute), static_cast<int>(second));
  // Before the window exists only the members are set; PreSubclassWindow shows the span later.
  if (GetSafeHwnd()) CDateTimeCtrl::SetTime(face);
  m_span = v;
  m_lastSpan = v;
}

void TimeSpanCtrl::PreSubclassWindow() {
  SetTimeSpan(m_span);
  CDateTimeCtrl::PreSubclassWindow();
  SetFormat("HH:mm:ss");
}

BOOL TimeSpanCtrl::OnDateTimeChange(NMHDR*, LRESULT* result) {
  CTime time;
  // The value for a picker without a time, -3661, lies below the clock's range, so it takes the
  // downward branch and SetTimeSpan raises it to the minimum.
  std::int64_t s = -1 * 3600 - 60 - 1;
  if (CDateTimeCtrl::GetTime(time) == GDT_VALID)
    s = static_cast<std::int64_t>(time.GetHour()) * 3600 + time.GetMinute() * 60 + time.GetSecond();
  auto seconds = [](std::int64_t x) { return x - 60 * FloorDiv(x, 60); };
  auto minutes = [](std::int64_t x) { return FloorDiv(x, 60) - 60 * FloorDiv(x, 3600); };
  auto hours = [](std::int64_t x) { return FloorDiv(x, 3600) - 24 * FloorDiv(x, 86400); };
  // A field that jumps forward by more than one is taken as having wrapped on a downward step.
  // From 300 (00:05:00) the seconds wrap to 359; with resolution 5, r is 4 and the result is 359 -
  // 4 - 60 = 295, or 00:04:55.
  const bool wrapped = seconds(s) - seconds(m_lastSpan) > 1 || minutes(s) - minutes(m_lastSpan) > 1 ||
                       hours(s) - hours(m_lastSpan) > 1;
  const std::int64_t r = FloorMod(s, m_resolution);
  std::int64_t next;
  if (s > m_lastSpan) next = r == 0 ? s : (wrapped ? s - r - 60 : s - r + m_resolution);
  else next = s - r;
  // The limits win over the grid: with resolution 60 and the default maximum, a step from 86340 to
  // 86341 rounds up to 86400 and is clamped to 86399.
  SetTimeSpan(next);
  *result = 0;
  return FALSE;
}
