#pragma once
// Date-and-time pickers that hold their value on a grid. RestrictedTimeCtrl
// moves every user change of a point in time to the nearest grid point
// (a resolution and a reference time); TimeSpanCtrl shows a duration of
// less than a day as "HH:mm:ss", keeps it between a minimum and a maximum
// and moves user changes onto multiples of a resolution. Both correct the
// value in their reflected DTN_DATETIMECHANGE and let the parent see the
// notification as well. Times are 64-bit seconds (points since 1970 UTC).
#include <cstdint>

#include "platform/window/PickerControls.h"

class RestrictedTimeCtrl : public CDateTimeCtrl {
public:
  RestrictedTimeCtrl();

  DWORD GetTime(CTime& time) const { return CDateTimeCtrl::GetTime(time); }
  BOOL GetTime(COleDateTime& time) const { return CDateTimeCtrl::GetTime(time); }
  DWORD GetTime(SYSTEMTIME* time) const { return CDateTimeCtrl::GetTime(time); }
  // The picker's value; 0 when it holds none.
  std::int64_t GetTime() const;

  // Store the value as the last time and show it; it is not moved onto the
  // grid. Fields that make no time throw CInvalidArgException.
  BOOL SetTime(const std::int64_t& time);
  BOOL SetTime(const CTime& time) { return SetTime(time.GetTime()); }
  BOOL SetTime(const CTime* time) { return SetTime(time->GetTime()); }
  BOOL SetTime(const COleDateTime& time);
  BOOL SetTime(SYSTEMTIME* time);

  DWORD GetRange(CTime& minTime, CTime& maxTime) const;
  DWORD GetRange(std::int64_t& minTime, std::int64_t& maxTime) const;
  BOOL SetRange(const CTime& minTime, const CTime& maxTime);
  BOOL SetRange(const std::int64_t& minTime, const std::int64_t& maxTime);
  BOOL ResetRange();

  void SetTimeResolution(const std::int64_t& resolution, const std::int64_t& reference);
  void SetTimeResolution(const CTimeSpan& resolution, const CTime& reference);
  std::int64_t GetTimeResolution() const { return m_resolution; }

  std::int64_t GetNearestTimeUpwards(const std::int64_t& time) const;
  std::int64_t GetNearestTimeDownwards(const std::int64_t& time) const;
  CTime GetRestrictedTime(const std::int64_t& previous, const std::int64_t& candidate) const;
  std::int64_t GetLastTime() const { return m_lastTime; }

protected:
  BOOL OnDateTimeChange(NMHDR* hdr, LRESULT* result);
  DECLARE_MESSAGE_MAP()

private:
  std::int64_t m_lastTime;
  std::int64_t m_resolution = 1;
  std::int64_t m_reference = 1;
};

class TimeSpanCtrl : public CDateTimeCtrl {
public:
  static constexpr std::int64_t kMaxSpan = 86399;
  TimeSpanCtrl() = default;

  std::int64_t GetTimeSpan() const { return m_span; }
  std::int64_t GetMinTimeSpan() const { return m_min; }
  std::int64_t GetMaxTimeSpan() const { return m_max; }
  std::int64_t GetTimeResolution() const { return m_resolution; }
  // Clamps to the limits (the maximum first), shows it on the clock face
  // and stores it. A span that makes no clock time (a negative maximum)
  // throws CInvalidArgException and leaves the control as it was.
  void SetTimeSpan(const std::int64_t& span);
  void SetTimeSpan(const CTimeSpan& span) { SetTimeSpan(span.GetTotalSeconds()); }
  void SetMinTimeSpan(const std::int64_t& span) { m_min = span > 0 ? span : 1; }
  void SetMinTimeSpan(const CTimeSpan& span) { SetMinTimeSpan(span.GetTotalSeconds()); }
  void SetMaxTimeSpan(const std::int64_t& span) { m_max = span < 86400 ? span : kMaxSpan; }
  void SetMaxTimeSpan(const CTimeSpan& span) { SetMaxTimeSpan(span.GetTotalSeconds()); }
  void SetTimeResolution(const std::int64_t& resolution) { m_resolution = resolution; }
  void SetTimeResolution(const CTimeSpan& resolution) { m_resolution = resolution.GetTotalSeconds(); }

protected:
  void PreSubclassWindow() override;
  BOOL OnDateTimeChange(NMHDR* hdr, LRESULT* result);
  DECLARE_MESSAGE_MAP()

private:
  std::int64_t m_lastSpan = 1;
  std::int64_t m_resolution = 1;
  std::int64_t m_span = 1;
  std::int64_t m_min = 1;
  std::int64_t m_max = kMaxSpan;
};
