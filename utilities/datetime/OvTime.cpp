#include "utilities/datetime/OvTime.h"

#include <cstdio>

#include "platform/win/TimeZone.h"
#include "utilities/datetime/SimpDateTime.h"

namespace {

// The span of calendar years the conversions serve.
const std::int64_t kFirstYear = 1601;
const std::int64_t kLastYear = 30827;

bool IsLeap(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// Days since 1970-01-01 of a proleptic gregorian date, and back.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
}

int DayOfYear(std::int64_t year, int month, int day) {
  int yday = day - 1;
  const int row = IsLeap(year) ? 1 : 0;
  for (int i = 0; i < month - 1; ++i) yday += OvTimeUtl::MonthLengths[row][i];
  return yday;
}

const char* const kDays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kMonths[13] = {"",    "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

struct tm* ovgmtime_r(const std::int64_t* seconds, struct tm* out) {
  if (seconds == nullptr || out == nullptr) return nullptr;
  std::int64_t days = *seconds / 86400;
  std::int64_t rest = *seconds % 86400;
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  std::int64_t year;
  unsigned month, day;
  CivilFromDays(days, year, month, day);
  if (year < kFirstYear || year > kLastYear) return nullptr;
  *out = tm();
  out->tm_sec = static_cast<int>(rest % 60);
  out->tm_min = static_cast<int>((rest / 60) % 60);
  out->tm_hour = static_cast<int>(rest / 3600);
  out->tm_mday = static_cast<int>(day);
  out->tm_mon = static_cast<int>(month) - 1;
  out->tm_year = static_cast<int>(year - 1900);
  // 1970-01-01 was a Thursday.
  out->tm_wday = static_cast<int>(((days % 7) + 11) % 7);
  out->tm_yday = DayOfYear(year, static_cast<int>(month), static_cast<int>(day));
  out->tm_isdst = 0;
  return out;
}

struct tm* ovlocaltime_r(const std::int64_t* seconds, struct tm* out) {
  struct tm utc;
  if (ovgmtime_r(seconds, &utc) == nullptr) return nullptr;
  if (!OvLocalCalendarTime(*seconds, out)) return nullptr;
  return out;
}

char* ovctime_r(const std::int64_t* seconds, char* buffer) {
  if (buffer == nullptr) return nullptr;
  struct tm local;
  if (ovlocaltime_r(seconds, &local) == nullptr) return nullptr;
  return ovasctime_r(&local, buffer);
}

char* ovasctime_r(const struct tm* fields, char* buffer) {
  if (buffer == nullptr) return buffer;
  if (fields == nullptr) {
    buffer[0] = '\0';
    return buffer;
  }
  // Names out of range are written empty rather than read past the tables.
  const char* day = (fields->tm_wday >= 0 && fields->tm_wday <= 6) ? kDays[fields->tm_wday] : "";
  const char* month =
      (fields->tm_mon >= 0 && fields->tm_mon <= 11) ? kMonths[fields->tm_mon + 1] : "";
  std::snprintf(buffer, 26, "%s %s %02u %02u:%02u:%02u %4u\n", day, month,
                static_cast<unsigned>(fields->tm_mday), static_cast<unsigned>(fields->tm_hour),
                static_cast<unsigned>(fields->tm_min), static_cast<unsigned>(fields->tm_sec),
                static_cast<unsigned>(static_cast<std::uint16_t>(fields->tm_year + 1900)));
  return buffer;
}

std::int64_t ovmkgmtime(struct tm* fields) {
  if (fields == nullptr) return -1;
  // Normalise the fields the way the runtime does: months beyond the year
  // and days beyond the month carry over.
  std::int64_t year = static_cast<std::int64_t>(fields->tm_year) + 1900;
  std::int64_t month = fields->tm_mon;
  year += month / 12;
  month %= 12;
  if (month < 0) {
    month += 12;
    --year;
  }
  const std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month) + 1, 1) +
                            static_cast<std::int64_t>(fields->tm_mday) - 1;
  const std::int64_t seconds = days * 86400 + static_cast<std::int64_t>(fields->tm_hour) * 3600 +
                               static_cast<std::int64_t>(fields->tm_min) * 60 + fields->tm_sec;
  struct tm normalised;
  if (ovgmtime_r(&seconds, &normalised) == nullptr) return -1;
  *fields = normalised;
  return seconds;
}
