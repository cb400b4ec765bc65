#include "utilities/datetime/DateTimeFormat.h"

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>
#include <cmath>
#include <ctime>
#include <iterator>
#include <locale>
#include <set>
#include <sstream>

#include "platform/win/LocaleInfo.h"
#include "utilities/datetime/DateTimeParse.h"
#include "utilities/strings/CharClass.h"
#include "utilities/usercomm/UserComm.h"

namespace bg = boost::gregorian;
namespace bp = boost::posix_time;

namespace OvTimeUtl {

namespace {

using charclass::IsLetter;

const char* const kKnownTokens[] = {"yyyy", "yy", "MMM", "MM", "M",  "ddd", "dd", "d",
                                    "HH",   "H",  "hh",  "h",  "mm", "ss",  "fff", "tt"};

bool IsKnownToken(const CString& token) {
  for (const char* known : kKnownTokens)
    if (token == known) return true;
  return false;
}

std::string Number(long value) { return std::to_string(value); }

int TwelveHour(int hour) {
  if (hour >= 13 && hour <= 23) return hour - 12;
  if (hour == 0) return 12;
  return hour;
}

bool ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  bool changed = false;
  std::size_t pos = 0;
  while ((pos = text.find(from, pos)) != std::string::npos) {
    text.replace(pos, from.size(), to);
    pos += to.size();
    changed = true;
  }
  return changed;
}

// The first ch not preceded by "%" or "#".
std::size_t FindBare(const std::string& text, char ch) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != ch) continue;
    if (i > 0 && (text[i - 1] == '%' || text[i - 1] == '#')) continue;
    return i;
  }
  return std::string::npos;
}

// Replaces every pair; when there is none, the first bare single letter
// becomes the no-padding form. True when something changed.
bool ReplacePairOrSingle(std::string& text, const std::string& pair, const std::string& pairTo,
                         char single, const std::string& singleTo) {
  if (ReplaceAll(text, pair, pairTo)) return true;
  const std::size_t pos = FindBare(text, single);
  if (pos == std::string::npos) return false;
  text.replace(pos, 1, singleTo);
  return true;
}

// Sets every pair aside, fails on a single letter left, then writes the
// percent code in place of the pairs.
bool ConvertPair(std::string& text, const std::string& pair, char single, const std::string& code) {
  const std::string placeholder = "\x01";
  ReplaceAll(text, pair, placeholder);
  if (text.find(single) != std::string::npos) return false;
  ReplaceAll(text, placeholder, code);
  return true;
}

void Tell(const CString& message) {
  UserComm::GetUserComm()->InformUser(message, "", 0);
}

}  // namespace

CString MonthIndexToText(int month) {
  static const char* const names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  if (month < 1 || month > 12) return CString("   ");
  return CString(names[month - 1]);
}

CString Get2DigitValue(const std::string& text) {
  return CString(text.size() == 1 ? "0" + text : text);
}

CString Get4DigitValue(const std::string& text) {
  std::string out = text;
  while (out.size() < 4) out.insert(out.begin(), '0');
  return CString(out);
}

CString ConvertFormatStringToDateTimeString(const std::string& token, SimpDateTime value) {
  const TimeStruct& t = value.GetTimeStruct();
  if (token == "yyyy") return Get4DigitValue(Number(t.year));
  if (token == "yy") return Get2DigitValue(Number(t.year >= 0 ? t.year % 100 : t.year));
  if (token == "MMM") return MonthIndexToText(t.month);
  if (token == "MM") return Get2DigitValue(Number(t.month));
  if (token == "M") return CString(Number(t.month));
  if (token == "ddd") {
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    try {
      const bg::greg_year y(static_cast<unsigned short>(t.year));
      const bg::greg_month m(static_cast<unsigned short>(t.month));
      const bg::greg_day d(static_cast<unsigned short>(t.day));
      return CString(days[bg::date(y, m, d).day_of_week().as_number()]);
    } catch (const std::exception&) {
      return CString();
    }
  }
  if (token == "dd") return Get2DigitValue(Number(t.day));
  if (token == "d") return CString(Number(t.day));
  if (token == "HH") return Get2DigitValue(Number(t.hour));
  if (token == "H") return CString(Number(t.hour));
  if (token == "hh") return Get2DigitValue(Number(TwelveHour(t.hour)));
  if (token == "h") return CString(Number(TwelveHour(t.hour)));
  if (token == "mm") return Get2DigitValue(Number(t.minute));
  if (token == "ss") return Get2DigitValue(Number(t.second));
  if (token == "fff") {
    std::string ms = Number(t.millisecond);
    if (t.millisecond >= 0)
      while (ms.size() < 3) ms.insert(ms.begin(), '0');
    return CString(ms);
  }
  if (token == "tt") return CString(t.hour < 12 ? "AM" : "PM");
  return CString();
}

CString DateToString(SimpDateTime value, const std::string& format) {
  // Each token's text is written once and never read again as a format.
  std::string out;
  std::size_t i = 0;
  while (i < format.size()) {
    const char ch = format[i];
    if (!IsLetter(ch)) {
      out += ch;
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < format.size() && format[end] == ch) ++end;
    out += ConvertFormatStringToDateTimeString(format.substr(i, end - i), value).str();
    i = end;
  }
  return CString(out);
}

bool ValidateFormatString(const std::string& format) {
  bool valid = true;
  const std::vector<CString> tokens = GetFormatTokens(format);
  if (!format.empty() && tokens.empty()) {
    CString message;
    message.Format(
        "The format given:\n%s\nis not valid. The format can only contain the alternatives found "
        "using the button 'Show Details'.",
        format.c_str());
    Tell(message);
    valid = false;
  }

  int years = 0, months = 0, days = 0, hours = 0, minutes = 0, seconds = 0, fractions = 0;
  bool twelveHour = false, ampm = false;
  std::set<std::string> unknown;
  for (const auto& token : tokens) {
    switch (token[0]) {
      case 'y': ++years; break;
      case 'M': ++months; break;
      case 'd':
        if (token != "ddd") ++days;
        break;
      case 'h':
      case 'H': ++hours; break;
      case 'm': ++minutes; break;
      case 's': ++seconds; break;
      case 'f': ++fractions; break;
      default: break;
    }
    if (token == "h" || token == "hh") twelveHour = true;
    if (token == "tt") ampm = true;
    if (!IsKnownToken(token)) unknown.insert(token.str());
  }

  std::string repeated;
  auto add = [&](bool condition, const char* name) {
    if (!condition) return;
    if (!repeated.empty()) repeated += ", ";
    repeated += name;
  };
  add(years > 1, "year");
  add(months > 1, "month");
  add(days > 1, "day");
  add(hours > 1, "hour");
  add(minutes > 1, "minute");
  add(seconds > 1, "second");
  add(fractions > 1, "millisecond");
  if (!repeated.empty()) {
    Tell(CString("Each format can only appear once in the format string. These appear more than "
                 "once:\n" +
                 repeated));
    valid = false;
  }

  if (!unknown.empty()) {
    std::string message = "There are unknown formats in the format string. These are:\n";
    for (const auto& token : unknown) message += " " + token;
    Tell(CString(message));
    valid = false;
  }

  if (twelveHour && !ampm) {
    Tell(CString("To use format 'h' or 'hh' the date must contain a AM/PM item ('tt')."));
    valid = false;
  }
  return valid;
}

CString GetUserLocaleDate(bool shortForm) { return CString(OvGetUserDatePicture(shortForm)); }

CString GetUserLocaleTime() { return CString(OvGetUserTimePicture()); }

bool GetUserLocaleDateTime(bool shortForm, CString& date, CString& time) {
  date = GetUserLocaleDate(shortForm);
  time = GetUserLocaleTime();

  std::string d = date.str();
  if (!ReplaceAll(d, "yyyy", "%Y")) ReplaceAll(d, "yy", "%y");
  if (!ConvertPair(d, "MM", 'M', "%m")) return false;
  if (!ConvertPair(d, "dd", 'd', "%d")) return false;
  date = d;

  std::string t = time.str();
  if (!ConvertPair(t, "HH", 'H', "%H")) return false;
  if (t.find('h') != std::string::npos) return false;
  if (!ConvertPair(t, "mm", 'm', "%M")) return false;
  if (!ConvertPair(t, "ss", 's', "%S")) return false;
  if (t.find("tt") != std::string::npos) return false;
  time = t;
  return true;
}

CString DateTimeFormatToUserStyle(const std::string& percentFormat) {
  std::string s = percentFormat;
  if (s.find('%') == std::string::npos) return CString(s);
  for (int pass = 0; pass < 10000; ++pass) {
    const std::string before = s;
    ReplaceAll(s, "%Y", "yyyy");
    ReplaceAll(s, "%y", "yy");
    ReplaceAll(s, "%d", "dd");
    ReplaceAll(s, "%#d", "d");
    ReplaceAll(s, "%H", "HH");
    const std::size_t pos = s.find("%m");
    if (pos != std::string::npos) {
      const std::size_t from = pos >= 4 ? pos - 4 : 0;
      const std::string lead = s.substr(from, pos - from);
      const bool minutes = lead.find_first_of("Hh") != std::string::npos;
      s.replace(pos, 2, minutes ? "mm" : "MM");
    }
    ReplaceAll(s, "%#m", "M");
    ReplaceAll(s, "%s", "ss");
    ReplaceAll(s, "%f", "fff");
    ReplaceAll(s, "%M", "mm");
    ReplaceAll(s, "%S", "ss");
    if (s == before) break;
  }
  return CString(s);
}

CString UserStyleToDateTimeFormat(const std::string& userFormat) {
  std::string s = userFormat;
  for (int pass = 0; pass < 10000; ++pass) {
    const std::string before = s;
    ReplaceAll(s, "yyyy", "%Y");
    ReplaceAll(s, "yy", "%y");
    ReplaceAll(s, "ddd", "%a");
    ReplacePairOrSingle(s, "dd", "%d", 'd', "%#d");
    ReplacePairOrSingle(s, "HH", "%H", 'H', "%#H");
    ReplaceAll(s, "hh", "%I");
    ReplaceAll(s, "MMM", "%b");
    ReplacePairOrSingle(s, "MM", "%m", 'M', "%#m");
    ReplaceAll(s, "mm", "%M");
    ReplaceAll(s, "ss", "%S");
    ReplaceAll(s, "tt", "%p");
    const std::size_t fff = s.find("fff");
    if (fff != std::string::npos) {
      if (fff > 0 && s[fff - 1] == ':')
        s.erase(fff - 1, 4);
      else
        s.erase(fff, 3);
    }
    if (s == before && s.find("fff") == std::string::npos) break;
  }
  return CString(s);
}

std::string SimpDateTime::ToString(const std::string& format) const {
  return DateToString(*this, format.empty() ? std::string("yyyy-MM-dd HH:mm:ss") : format).str();
}

}  // namespace OvTimeUtl

namespace {

// The locale's date representation ("%x") with its year in four digits.
// Some locales write two ("03/01/26" in the classic one), and a two-digit
// year read back names another century: a probe date of distinct parts
// tells where the locale puts day, month and year, and the pattern is
// rebuilt from it. A representation the probe cannot take apart falls back
// to year-month-day.
std::string FourDigitYearDateFormat(const std::locale& locale) {
  std::tm probe = {};
  probe.tm_year = 2033 - 1900;
  probe.tm_mon = 10;
  probe.tm_mday = 22;
  std::ostringstream out;
  out.imbue(locale);
  const char pattern[] = "%x";
  std::use_facet<std::time_put<char>>(locale).put(std::ostreambuf_iterator<char>(out), out, ' ', &probe, pattern,
                                                  pattern + 2);
  const std::string shown = out.str();
  if (shown.find("2033") != std::string::npos) return "%x";
  std::string rebuilt;
  for (std::size_t i = 0; i < shown.size();) {
    const std::string two = shown.substr(i, 2);
    if (two == "33" || two == "11" || two == "22") {
      rebuilt += two == "33" ? "%Y" : two == "11" ? "%m" : "%d";
      i += 2;
    } else if (shown[i] >= '0' && shown[i] <= '9') {
      return "%Y-%m-%d";
    } else {
      if (shown[i] == '%') rebuilt += '%';
      rebuilt += shown[i++];
    }
  }
  if (rebuilt.find("%Y") == std::string::npos || rebuilt.find("%m") == std::string::npos ||
      rebuilt.find("%d") == std::string::npos)
    return "%Y-%m-%d";
  return rebuilt;
}

}  // namespace

CString IEEEDate_2_string(double serial) { return IEEEDate_2_string(serial, std::locale()); }

CString IEEEDate_2_string(double serial, const std::locale& locale) {
  if (!std::isfinite(serial)) return CString();
  // Beyond the date library's last year; refused before any conversion.
  if (serial >= 3000000.0) throw bg::bad_year();
  const double whole = std::floor(serial);
  const double fraction = serial >= 1 ? serial - whole : serial - std::trunc(serial);
  const long hundredths = static_cast<long>(fraction * 8640000.0 + 0.5);
  const long hour = hundredths / 360000;
  const long minute = (hundredths % 360000) / 6000;
  const long second = ((hundredths % 360000) % 6000) / 100;
  const bp::time_duration clock = bp::hours(hour) + bp::minutes(minute) + bp::seconds(second);

  std::ostringstream out;
  out.imbue(locale);
  if (serial < 1) {
    out << bp::to_simple_string(clock);
    return CString(out.str());
  }
  const long n = static_cast<long>(whole);
  const long q = n / 1461;
  const long r = n - 1461 * q;
  long year, dayOfYear;
  bool leapKind;
  if (r < 367) {
    year = 4 * q;
    dayOfYear = r;
    leapKind = true;
  } else {
    year = 4 * q + 1 + (r - 366) / 365;
    dayOfYear = (r - 366) % 365;
    leapKind = false;
  }
  long month = 1, day;
  if (dayOfYear == 0) {
    // The day before the first of the year.
    year -= 1;
    month = 12;
    day = 31;
  } else {
    const std::int32_t* lengths = OvTimeUtl::MonthLengths[leapKind ? 1 : 0];
    day = dayOfYear;
    while (month < 12 && day > lengths[month - 1]) {
      day -= lengths[month - 1];
      ++month;
    }
  }
  const bg::greg_year y(static_cast<unsigned short>(1900 + year));
  const bg::greg_month m(static_cast<unsigned short>(month));
  const bg::greg_day d(static_cast<unsigned short>(day));
  const bp::ptime instant(bg::date(y, m, d), clock);
  out.imbue(std::locale(out.getloc(), new bp::time_facet((FourDigitYearDateFormat(locale) + " %X").c_str())));
  out << instant;
  return CString(out.str());
}
