/*
 * Supplies date and time pictures, the list separator and the two-digit year limit. An explicitly
 * set value wins; otherwise pictures and separator are derived from the user's locale on each
 * call, and the year limit has a fixed default. One mutex guards the set values and is released
 * before the locale is consulted.
 */
#include "platform/win/LocaleInfo.h"

#include <langinfo.h>
#include <locale.h>

#include <mutex>

namespace {

std::mutex g_mutex;
// Empty means not set, so setting an empty picture returns to the locale's.
std::string g_shortDate, g_longDate, g_time;
int g_twoDigitYearMax = 0;

const int kDefaultTwoDigitYearMax = 2029;

// A conversion of the user's time conventions, from a locale of their own
// so that the process's current locale is left as it is.
std::string LocaleFormat(nl_item item) {
  // The empty name takes the locale from the environment; if that one is not installed, "C" stands
  // in.
  locale_t loc = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0));
  if (loc == static_cast<locale_t>(0)) loc = newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(0));
  if (loc == static_cast<locale_t>(0)) return std::string();
  const char* text = nl_langinfo_l(item, loc);
  // Copied before freelocale, since the text belongs to the locale object.
  std::string result = text ? text : "";
  freelocale(loc);
  return result;
}

// The order of day, month and year in a short picture decides the order in
// the long one.
std::string LongFromShort(const std::string& shortPicture) {
  const std::size_t d = shortPicture.find('d'), m = shortPicture.find('M'),
                    y = shortPicture.find('y');
  if (y != std::string::npos && (m == std::string::npos || y < m) &&
      (d == std::string::npos || y < d))
    return "yyyy MMMM d, dddd";
  if (d != std::string::npos && (m == std::string::npos || d < m)) return "dddd, d MMMM yyyy";
  return "dddd, MMMM d, yyyy";
}

}  // namespace

// Translates conversions one at a time and copies other characters as they are: "%d.%m.%Y" becomes
// "dd.MM.yyyy".
std::string OvStrftimeToPicture(const std::string& format) {
  std::string out;
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char ch = format[i];
    // A lone "%" at the very end is kept as a literal.
    if (ch != '%' || i + 1 >= format.size()) {
      out += ch;
      continue;
    }
    char conv = format[++i];
    // Flags of the GNU library ("%-d", "%_H", "%Ey"); "-" asks for no padding.
    bool noPadding = false;
    // Several flags may follow each other; of them only "-" affects the result, so "%-d" gives "d"
    // while "%Ey" gives the same "yy" as "%y".
    while ((conv == '-' || conv == '_' || conv == '0' || conv == '^' || conv == '#' ||
            conv == 'E' || conv == 'O') &&
           i + 1 < format.size()) {
      if (conv == '-') noPadding = true;
      conv = format[++i];
    }
    switch (conv) {
      case 'Y': out += "yyyy"; break;
      case 'y': out += "yy"; break;
      // The century alone adds nothing, so "%C%y" yields just "yy".
      case 'C': break;
      case 'm': out += noPadding ? "M" : "MM"; break;
      case 'b':
      case 'h': out += "MMM"; break;
      case 'B': out += "MMMM"; break;
      case 'd': out += noPadding ? "d" : "dd"; break;
      case 'e': out += "d"; break;
      case 'a': out += "ddd"; break;
      case 'A': out += "dddd"; break;
      case 'H': out += noPadding ? "H" : "HH"; break;
      case 'k': out += "H"; break;
      case 'I': out += noPadding ? "h" : "hh"; break;
      case 'l': out += "h"; break;
      // Case matters in pictures: "mm" is minutes, "MM" months.
      case 'M': out += "mm"; break;
      case 'S': out += "ss"; break;
      case 'p':
      case 'P': out += "tt"; break;
      case 'D': out += "MM/dd/yy"; break;
      case 'F': out += "yyyy-MM-dd"; break;
      case 'T': out += "HH:mm:ss"; break;
      case 'R': out += "HH:mm"; break;
      case 'r': out += "hh:mm:ss tt"; break;
      case '%': out += '%'; break;
      case 't': out += '\t'; break;
      case 'n': out += '\n'; break;
      // Unlisted conversions, such as "%Z", vanish from the picture.
      default: break;
    }
  }
  return out;
}

std::string OvGetUserDatePicture(bool shortForm) {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    const std::string& set = shortForm ? g_shortDate : g_longDate;
    if (!set.empty()) return set;
  }
  const std::string shortPicture = OvStrftimeToPicture(LocaleFormat(D_FMT));
  // With no short picture there is no order to go by, so the long one is empty too.
  if (shortForm || shortPicture.empty()) return shortPicture;
  return LongFromShort(shortPicture);
}

std::string OvGetUserTimePicture() {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_time.empty()) return g_time;
  }
  return OvStrftimeToPicture(LocaleFormat(T_FMT));
}

int OvGetTwoDigitYearMax() {
  std::lock_guard<std::mutex> lock(g_mutex);
  // Zero or a negative year means not set and gives 2029.
  return g_twoDigitYearMax > 0 ? g_twoDigitYearMax : kDefaultTwoDigitYearMax;
}

void OvSetUserDatePicture(bool shortForm, const std::string& picture) {
  std::lock_guard<std::mutex> lock(g_mutex);
  (shortForm ? g_shortDate : g_longDate) = picture;
}

void OvSetUserTimePicture(const std::string& picture) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_time = picture;
}

void OvSetTwoDigitYearMax(int year) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_twoDigitYearMax = year;
}

namespace {
// A separate flag, because here an empty string is a value that can be set;
// OvResetUserListSeparator is the way back to the locale.
bool g_listSeparatorSet = false;
std::string g_listSeparator;
}  // namespace

std::string OvGetUserListSeparator() {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_listSeparatorSet) return g_listSeparator;
  }
  locale_t loc = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
  if (loc == static_cast<locale_t>(0)) return ",";
  const char* point = nl_langinfo_l(RADIXCHAR, loc);
  // Where the comma is the decimal point, as in "1,5", a comma between items would be ambiguous,
  // so ";" is used.
  const std::string result = point != nullptr && point[0] == ',' ? ";" : ",";
  freelocale(loc);
  return result;
}

void OvSetUserListSeparator(const std::string& separator) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_listSeparatorSet = true;
  g_listSeparator = separator;
}

void OvResetUserListSeparator() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_listSeparatorSet = false;
  g_listSeparator.clear();
}
