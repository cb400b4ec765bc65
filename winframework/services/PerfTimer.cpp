#include "winframework/services/PerfTimer.h"

#include <time.h>

std::int64_t CPerfTimer::GetFrequency() { return 1000000000; }

std::int64_t CPerfTimer::Counter() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // One tick past the clock's zero, so that a running timer is never 0.
  return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec + 1;
}

void CPerfTimer::Start() {
  if (m_ticks <= 0) m_ticks += Counter();
}

void CPerfTimer::Stop() {
  if (m_ticks > 0) m_ticks -= Counter();
}

std::int64_t CPerfTimer::GetElapsedTicks() const { return m_ticks <= 0 ? -m_ticks : Counter() - m_ticks; }
