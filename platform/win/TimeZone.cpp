/*
 * Converts seconds since 1970 into local calendar time, refusing a null result pointer and counts
 * outside time_t's range.
 */
#include "platform/win/TimeZone.h"

#include <limits>

bool OvLocalCalendarTime(std::int64_t seconds, struct tm* out) {
  if (out == nullptr) return false;
  if (seconds < std::numeric_limits<time_t>::min() || seconds > std::numeric_limits<time_t>::max())
    return false;
  const time_t t = static_cast<time_t>(seconds);
  return localtime_r(&t, out) != nullptr;
}
