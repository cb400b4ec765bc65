#pragma once
// The machine's time zone, as the C library knows it from TZ and tzdata.
#include <cstdint>
#include <ctime>

// Local calendar time of a count of seconds since 1970-01-01 00:00:00 UTC,
// with tm_isdst from the zone's rules; false when it cannot be converted.
bool OvLocalCalendarTime(std::int64_t seconds, struct tm* out);
