#pragma once
// Conversions of signed 64-bit counts of seconds since 1970-01-01 00:00:00
// UTC into calendar records and asctime texts, for instants from 1601 to
// 30827 (before 1970 and far beyond 2038 included). Each writes into the
// caller's buffer and keeps no state between calls.
#include <cstdint>
#include <ctime>

// UTC calendar time, tm_isdst 0; null when the instant cannot be converted.
struct tm* ovgmtime_r(const std::int64_t* seconds, struct tm* out);
// Local calendar time of the machine's zone; null when it cannot be
// converted.
struct tm* ovlocaltime_r(const std::int64_t* seconds, struct tm* out);
// The local time as asctime text in a buffer of at least 26 bytes; null
// when the instant cannot be converted.
char* ovctime_r(const std::int64_t* seconds, char* buffer);
// The record as asctime text, "Www Mmm dd hh:mm:ss yyyy\n" with the day
// zero-padded, in a buffer of at least 26 bytes; always the buffer.
char* ovasctime_r(const struct tm* fields, char* buffer);
// The inverse of ovgmtime_r; -1 when it fails.
std::int64_t ovmkgmtime(struct tm* fields);
