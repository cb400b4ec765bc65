#pragma once
// A stopwatch over the monotonic clock (nanosecond ticks): start and stop
// pairs accumulate until Reset.
#include <cstdint>

class CPerfTimer {
public:
  void Start();
  void Stop();
  void Reset() { m_ticks = 0; }
  bool IsRunning() const { return m_ticks > 0; }
  std::int64_t GetElapsedTicks() const;
  double GetElapsedSeconds() const { return static_cast<double>(GetElapsedTicks()) / GetFrequency(); }
  double GetElapsedMilliseconds() const { return GetElapsedTicks() * 1000.0 / GetFrequency(); }
  double GetElapsedMicroseconds() const { return GetElapsedTicks() * 1000000.0 / GetFrequency(); }
  // Ticks per second.
  static std::int64_t GetFrequency();
  // The clock's present tick count (never 0 or below).
  static std::int64_t Counter();

private:
  // <= 0: stopped with -m_ticks accumulated; > 0: running since
  // (m_ticks + accumulated).
  std::int64_t m_ticks = 0;
};
