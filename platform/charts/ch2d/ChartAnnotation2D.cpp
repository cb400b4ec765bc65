/*
 * Chooses the tick values of an axis and turns numbers and times into the texts written beside
 * them. AxisTicks works out logarithmic ranges itself and hands the rest to TickValues. The two
 * format functions take the notation from the format text and fall back on the caller's precision
 * or time unit when that text is empty.
 */
#include "platform/charts/ch2d/ChartAnnotation2D.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace ovch {

std::vector<double> AxisTicks(const AxisScale& scale) {
  if (!scale.logarithmic || !(scale.min > 0) || !(scale.max > scale.min)) return TickValues(scale);
  std::vector<double> ticks;
  // The 1e-9 nudges keep a bound on a power of ten in its own decade despite rounding in log10. A
  // range of 1 to 100 gives 0 and 2, which counts as fine, so the ticks are 1, 2, 5, 10, 20, 50,
  // 100.
  const int first = static_cast<int>(std::floor(std::log10(scale.min) + 1e-9));
  const int last = static_cast<int>(std::ceil(std::log10(scale.max) - 1e-9));
  const bool fine = last - first < 3;
  for (int e = first; e <= last && ticks.size() < 400; ++e) {
    for (double factor : {1.0, 2.0, 5.0}) {
      if (!fine && factor != 1.0) continue;
      double v = factor * std::pow(10.0, e);
      if (v >= scale.min * (1 - 1e-12) && v <= scale.max * (1 + 1e-12)) ticks.push_back(v);
    }
  }
  return ticks;
}

namespace {
std::string FixedDecimals(double value, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", std::clamp(decimals, 0, 12), value);
  std::string text = buffer;
  // Rounding can leave a signed zero: -0.001 with two decimals prints as "-0.00" and is returned
  // as "0.00".
  if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return text;
}

std::string GroupThousands(const std::string& number) {
  size_t start = number[0] == '-' ? 1 : 0;
  size_t point = number.find('.');
  size_t end = point == std::string::npos ? number.size() : point;
  std::string out = number.substr(0, start);
  for (size_t i = start; i < end; ++i) {
    out += number[i];
    size_t left = end - i - 1;
    // Counts the digits still to come, so 1234567 gets a comma after the 1 and the 4 and none at
    // the end.
    if (left > 0 && left % 3 == 0) out += ',';
  }
  return out + number.substr(end);
}

// Zeros after the decimal point of a format part, up to the exponent.
int DecimalsOf(const std::string& part) {
  size_t point = part.find('.');
  if (point == std::string::npos) return 0;
  int zeros = 0;
  for (size_t i = point + 1; i < part.size() && part[i] == '0'; ++i) ++zeros;
  return zeros;
}
}  // namespace

std::string FormatAxisNumber(double value, int precision, const std::string& format) {
  if (format.empty()) return FixedDecimals(value, precision);
  std::string part = format.substr(0, format.find(';'));
  // Drop the bracketed display directives of the raised-exponent form.
  std::string plain;
  for (size_t i = 0; i < part.size(); ++i) {
    if (part[i] == '[') {
      size_t close = part.find(']', i);
      if (close == std::string::npos) break;
      i = close;
      continue;
    }
    plain += part[i];
  }
  const int decimals = DecimalsOf(plain);
  if (plain.find('E') != std::string::npos) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*E", decimals, value);
    return buffer;
  }
  if (plain.find('%') != std::string::npos) return FixedDecimals(value * 100, decimals) + "%";
  std::string number = FixedDecimals(value, decimals);
  // Separators go in before the dollar sign because GroupThousands expects digits right after an
  // optional minus: -1234.5 under "$#,##0.00" ends as "-$1,234.50".
  if (plain.find(",") != std::string::npos) number = GroupThousands(number);
  if (plain.find('$') != std::string::npos) {
    if (number[0] == '-') return "-$" + number.substr(1);
    return "$" + number;
  }
  return number;
}

std::string FormatAxisTime(long long seconds, const std::string& format, int timeUnit) {
  std::string pattern = format;
  if (pattern.empty()) pattern = timeUnit <= 3 ? "%H:%M:%S" : timeUnit <= 5 ? "%Y-%m-%d" : "%Y-%m";
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm parts{};
  if (!gmtime_r(&time, &parts)) return std::string();
  char buffer[128];
  size_t length = std::strftime(buffer, sizeof buffer, pattern.c_str(), &parts);
  // strftime returns 0 when the text does not fit, so building from the length gives an empty
  // string rather than unspecified buffer contents.
  return std::string(buffer, length);
}

}  // namespace ovch
