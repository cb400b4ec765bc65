#include "utilities/strings/OvString.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>
#include <string>

#include "utilities/Exception.h"
#include "utilities/strings/CharClass.h"
#include "utilities/strings/LanguageString.h"
#include "platform/classlib/Utf8Append.h"

namespace {

using charclass::IsDigit;
using charclass::IsSpace;

bool IsBlank(const char* text) {
  if (!text) return true;
  while (*text && IsSpace(*text)) ++text;
  return *text == '\0';
}

const char* SkipSpace(const char* text) {
  while (*text && IsSpace(*text)) ++text;
  return text;
}

// The locale-independent reader behind ovstrtod: the number text is first
// normalised to a "." separator, so the thread's locale cannot change what
// the digits mean.
locale_t ClassicNumericLocale() {
  static locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return classic;
}

// The decimal point the run-time library's conversions of this thread use.
char CurrentDecimalPoint() {
  const lconv* conv = std::localeconv();
  if (conv && conv->decimal_point && conv->decimal_point[0]) return conv->decimal_point[0];
  return '.';
}

// Reads a plain decimal number from text (at most its first 63 characters).
// Returns the value; consumed receives the number of characters read (0 for
// no number), rangeError tells whether the value over- or underflowed.
double ReadDecimal(const char* text, std::size_t& consumed, bool& rangeError) {
  consumed = 0;
  rangeError = false;
  char copy[64];
  const std::size_t length = strnlen(text, sizeof copy - 1);
  std::memcpy(copy, text, length);
  copy[length] = '\0';

  const char point = CurrentDecimalPoint();
  if (point == '.') {
    if (char* comma = std::strchr(copy, ',')) *comma = '.';
  } else {
    if (char* dot = std::strchr(copy, '.')) *dot = point;
  }

  std::size_t i = 0;
  while (copy[i] && IsSpace(copy[i])) ++i;
  const std::size_t numberStart = i;
  if (copy[i] == '+' || copy[i] == '-') ++i;
  std::size_t digits = 0;
  while (IsDigit(copy[i])) ++i, ++digits;
  std::size_t separatorAt = std::string::npos;
  if (copy[i] == point) {
    separatorAt = i;
    ++i;
    while (IsDigit(copy[i])) ++i, ++digits;
  }
  if (digits == 0) return 0.0;
  if (copy[i] == 'e' || copy[i] == 'E') {
    std::size_t j = i + 1;
    if (copy[j] == '+' || copy[j] == '-') ++j;
    if (IsDigit(copy[j])) {
      while (IsDigit(copy[j])) ++j;
      i = j;
    }
  }
  std::string number(copy + numberStart, copy + i);
  if (separatorAt != std::string::npos) number[separatorAt - numberStart] = '.';

  const int savedErrno = errno;
  errno = 0;
  const double value = strtod_l(number.c_str(), nullptr, ClassicNumericLocale());
  rangeError = errno == ERANGE;
  errno = savedErrno;
  consumed = i;
  return value;
}

bool IsUnderflow(double value) { return std::fabs(value) < 1.0; }

// Reads an "I64" length in a printf format as this platform's "ll".
std::string PlatformFormat(const char* format) {
  std::string out;
  for (const char* p = format; *p;) {
    if (*p != '%') {
      out += *p++;
      continue;
    }
    out += *p++;
    if (*p == '%') {
      out += *p++;
      continue;
    }
    while (*p && std::strchr("-+0 #123456789.", *p)) out += *p++;
    if (p[0] == 'I' && p[1] == '6' && p[2] == '4') {
      out += "ll";
      p += 3;
    }
  }
  return out;
}

CString FormatValue(const char* format, const char* fallback, ...) {
  CString out;
  va_list args;
  va_start(args, fallback);
  if (format) {
    const std::string platform = PlatformFormat(format);
    out.FormatV(platform.c_str(), args);
  } else {
    out.FormatV(fallback, args);
  }
  va_end(args);
  return out;
}

// ---- Numbered-argument formatting ---------------------------------------

enum class LengthMod { None, Long, Short, Int64 };

struct Conversion {
  std::size_t start = 0;  // position of the opening "%"
  std::size_t end = 0;    // position after the closing "%"
  std::string flags;
  std::string width;
  std::string precision;  // with its "." when given
  LengthMod length = LengthMod::None;
  char type = 0;
  unsigned long number = 0;
  std::string text;  // the formatted argument
};

// The longest conversion text (from "%" through the conversion character)
// and the widest field a format may ask for.
constexpr std::size_t kMaxConversionText = 19;
constexpr unsigned long kMaxField = 4096;

bool ParseConversions(const char* format, std::vector<Conversion>& conversions) {
  const std::size_t n = std::strlen(format);
  std::size_t i = 0;
  while (i < n) {
    if (format[i] != '%') {
      ++i;
      continue;
    }
    if (format[i + 1] == '%') {
      i += 2;
      continue;
    }
    Conversion c;
    c.start = i;
    std::size_t j = i + 1;
    while (format[j] && std::strchr("-+0 #", format[j])) c.flags += format[j++];
    while (IsDigit(format[j])) c.width += format[j++];
    if (format[j] == '.') {
      c.precision += format[j++];
      while (IsDigit(format[j])) c.precision += format[j++];
    }
    if (format[j] == 'l') {
      c.length = LengthMod::Long;
      ++j;
    } else if (format[j] == 'h') {
      c.length = LengthMod::Short;
      ++j;
    } else if (format[j] == 'I' && format[j + 1] == '6' && format[j + 2] == '4') {
      c.length = LengthMod::Int64;
      j += 3;
    }
    c.type = format[j];
    if (!c.type || !std::strchr("cCeEfgGsSuxXdiop", c.type)) return false;
    ++j;
    if (j - i > kMaxConversionText) return false;
    if (c.width.size() > 4 || (!c.width.empty() && std::stoul(c.width) > kMaxField)) return false;
    if (c.precision.size() > 5 ||
        (c.precision.size() > 1 && std::stoul(c.precision.substr(1)) > kMaxField))
      return false;
    std::string number;
    while (IsDigit(format[j])) number += format[j++];
    if (format[j] != '%') return false;
    ++j;
    c.number = number.empty() ? 0 : (number.size() > 9 ? ULONG_MAX : std::stoul(number));
    c.end = j;
    conversions.push_back(std::move(c));
    i = j;
  }
  return true;
}

template <typename T>
std::string FormatOne(const std::string& spec, T value) {
  const int needed = std::snprintf(nullptr, 0, spec.c_str(), value);
  if (needed <= 0) return std::string();
  std::string out(static_cast<std::size_t>(needed), '\0');
  std::snprintf(out.data(), out.size() + 1, spec.c_str(), value);
  return out;
}

void FormatArgument(Conversion& c, va_list& args) {
  const std::string head = "%" + c.flags + c.width;
  const std::string withPrecision = head + c.precision;
  switch (c.type) {
    case 'c':
    case 'C': {
      const int value = va_arg(args, int);
      if (c.length == LengthMod::Long) {
        std::string utf8;
        utf8::AppendCodePoint(utf8, static_cast<unsigned int>(value) & 0xFFFFu);
        c.text = FormatOne(head + "s", utf8.c_str());
      } else {
        c.text = FormatOne(head + "c", value);
      }
      break;
    }
    case 'e':
    case 'E':
    case 'f':
    case 'g':
    case 'G':
      c.text = FormatOne(withPrecision + c.type, va_arg(args, double));
      break;
    case 's':
    case 'S': {
      const char* value = va_arg(args, const char*);
      c.text = FormatOne(withPrecision + "s", value ? value : "(null)");
      break;
    }
    case 'u':
    case 'x':
    case 'X':
      if (c.length == LengthMod::Int64)
        c.text = FormatOne(withPrecision + "ll" + c.type,
                           static_cast<unsigned long long>(va_arg(args, std::uint64_t)));
      else if (c.length == LengthMod::Short)
        c.text = FormatOne(withPrecision + c.type,
                           static_cast<unsigned int>(static_cast<std::uint16_t>(va_arg(args, int))));
      else
        c.text = FormatOne(withPrecision + c.type, va_arg(args, unsigned int));
      break;
    case 'd':
    case 'i':
    case 'o':
      if (c.length == LengthMod::Int64)
        c.text = FormatOne(withPrecision + "ll" + c.type,
                           static_cast<long long>(va_arg(args, std::int64_t)));
      else if (c.length == LengthMod::Short)
        c.text = FormatOne(withPrecision + c.type,
                           static_cast<int>(static_cast<std::int16_t>(va_arg(args, int))));
      else
        c.text = FormatOne(withPrecision + c.type, va_arg(args, int));
      break;
    case 'p':
      c.text = FormatOne(withPrecision + "p", va_arg(args, void*));
      break;
    default:
      break;
  }
}

}  // namespace

namespace OvString {

// ---- Parsing -------------------------------------------------------------

double ovstrtod(const char* text, char** end) {
  if (!text) {
    if (end) *end = nullptr;
    return 0.0;
  }
  std::size_t consumed = 0;
  bool rangeError = false;
  const double value = ReadDecimal(text, consumed, rangeError);
  if (rangeError) errno = ERANGE;
  if (end) *end = const_cast<char*>(text) + consumed;
  return value;
}

double ToDouble(const char* text, EParseResult& result) {
  result = ParseOk;
  if (IsBlank(text)) {
    result = ParseInvalid;
    return kMissingValue;
  }
  std::size_t consumed = 0;
  bool rangeError = false;
  const double value = ReadDecimal(text, consumed, rangeError);
  if (consumed == 0) {
    result = ParseInvalid;
    return kMissingValue;
  }
  if (rangeError) {
    result = IsUnderflow(value) ? ParseUnderflow : ParseOverflow;
    return kMissingValue;
  }
  if (*SkipSpace(text + consumed) != '\0') {
    result = ParseInvalid;
    return kMissingValue;
  }
  return value;
}

bool ToDouble(const char* text, double& value) {
  EParseResult result;
  value = ToDouble(text, result);
  return result == ParseOk;
}

bool ToFloat(const char* text, float& value) {
  double d = 0.0;
  const bool ok = ToDouble(text, d);
  if (!ok)
    value = static_cast<float>(kMissingValue);
  else if (std::fabs(d) > FLT_MAX)
    value = std::copysign(std::numeric_limits<float>::infinity(), static_cast<float>(d > 0 ? 1 : -1));
  else
    value = static_cast<float>(d);
  return ok;
}

bool ToInt(const char* text, int& value) {
  if (IsBlank(text)) return false;
  const int savedErrno = errno;
  errno = 0;
  char* end = nullptr;
  const long long read = std::strtoll(text, &end, 10);
  const bool rangeError = errno == ERANGE;
  errno = savedErrno;
  if (end == text || *SkipSpace(end) != '\0' || rangeError) return false;
  if (read < INT_MIN || read > INT_MAX) return false;
  value = static_cast<int>(read);
  return true;
}

bool ToInt64(const char* text, std::int64_t& value) {
  if (IsBlank(text)) return false;
  const int savedErrno = errno;
  errno = 0;
  char* end = nullptr;
  const long long read = std::strtoll(text, &end, 10);
  const bool rangeError = errno == ERANGE;
  errno = savedErrno;
  value = static_cast<std::int64_t>(read);
  return end != text && *SkipSpace(end) == '\0' && !rangeError;
}

double ToDouble(const char* text) {
  EParseResult result;
  const double value = ToDouble(text, result);
  switch (result) {
    case ParseOk:
      return value;
    case ParseUnderflow:
      throw UnderflowError("OvStringToDouble underflow");
    case ParseOverflow:
      throw OverflowError("OvStringToDouble overflow");
    default:
      throw InvalidArgument("OvStringToDouble invalid argument");
  }
}

// ---- Formatting ----------------------------------------------------------

CString Format(const char* format, ...) {
  CString out;
  va_list args;
  va_start(args, format);
  out.FormatV(format, args);
  va_end(args);
  return out;
}

CString Format(unsigned long id, ...) {
  CString out;
  va_list args;
  va_start(args, id);
  out.FormatV(LanguageString::Get(static_cast<unsigned int>(id)), args);
  va_end(args);
  return out;
}

CString ToString(double value, const char* format, const char* missing) {
  if (value == kMissingValue) return CString(missing);
  return FormatValue(format, "%g", value);
}

CString ToString(int value, const char* format, const char* missing) {
  if (value == -99) return CString(missing);
  return FormatValue(format, "%d", value);
}

CString ToString(std::int64_t value, const char* format, const char* missing) {
  if (value == -99) return CString(missing);
  return FormatValue(format, "%lld", static_cast<long long>(value));
}

CString ToString(unsigned int value, const char* format, const char* /*missing*/) {
  return FormatValue(format, "%u", value);
}

CString JoinWithAnd(const std::vector<CString>& names, std::size_t max) {
  const std::size_t n = names.size() < max ? names.size() : max;
  CString out;
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0) out += i + 1 == n ? " and " : ", ";
    out += names[i];
  }
  return out;
}

CString FormatIndex(unsigned long n) {
  const unsigned long hundreds = n % 100;
  const char* suffix = "th";
  if (hundreds < 10 || hundreds > 20) {
    switch (n % 10) {
      case 1: suffix = "st"; break;
      case 2: suffix = "nd"; break;
      case 3: suffix = "rd"; break;
      default: break;
    }
  }
  CString out;
  out.Format("%lu%s", n, suffix);
  return out;
}

char* ovitoa(int value, char* buffer, int radix) {
  static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  if (radix < 2 || radix > 36) radix = 10;
  char reversed[33];
  int count = 0;
  unsigned int magnitude =
      value < 0 ? 0u - static_cast<unsigned int>(value) : static_cast<unsigned int>(value);
  do {
    reversed[count++] = digits[magnitude % static_cast<unsigned int>(radix)];
    magnitude /= static_cast<unsigned int>(radix);
  } while (magnitude);
  char* out = buffer;
  if (value < 0) *out++ = '-';
  while (count) *out++ = reversed[--count];
  *out = '\0';
  return buffer;
}

int ovsnprintf(char* buffer, unsigned int size, const char* format, ...) {
  if (size == 0 || !buffer) return -1;
  va_list args;
  va_start(args, format);
  const int written = std::vsnprintf(buffer, size, format, args);
  va_end(args);
  buffer[size - 1] = '\0';
  if (written < 0 || static_cast<unsigned int>(written) >= size) return -1;
  return written;
}

CString vlsformat(const char* format, va_list arguments, bool* ok) {
  if (ok) *ok = false;
  if (!format) return CString();
  std::vector<Conversion> conversions;
  if (!ParseConversions(format, conversions)) return CString();

  std::vector<Conversion*> byNumber;
  byNumber.reserve(conversions.size());
  for (Conversion& c : conversions) byNumber.push_back(&c);
  std::stable_sort(byNumber.begin(), byNumber.end(),
                   [](const Conversion* a, const Conversion* b) { return a->number < b->number; });
  va_list args;
  va_copy(args, arguments);
  for (Conversion* c : byNumber) FormatArgument(*c, args);
  va_end(args);

  std::string out;
  const std::size_t n = std::strlen(format);
  std::size_t next = 0;
  for (std::size_t i = 0; i < n;) {
    if (next < conversions.size() && conversions[next].start == i) {
      out += conversions[next].text;
      i = conversions[next].end;
      ++next;
    } else if (format[i] == '%' && format[i + 1] == '%') {
      out += '%';
      i += 2;
    } else {
      out += format[i++];
    }
  }
  if (ok) *ok = true;
  return CString(std::move(out));
}

CString lsformat(const char* format, ...) {
  va_list args;
  va_start(args, format);
  CString out = vlsformat(format, args);
  va_end(args);
  return out;
}

int vlsprintf(char* buffer, std::size_t size, const char* format, va_list arguments) {
  if (!buffer || size == 0) return 0;
  bool ok = false;
  const CString out = vlsformat(format, arguments, &ok);
  if (!ok) {
    buffer[0] = '\0';
    return 0;
  }
  const std::size_t length = std::min(static_cast<std::size_t>(out.GetLength()), size - 1);
  std::memcpy(buffer, out.GetString(), length);
  buffer[length] = '\0';
  return static_cast<int>(length);
}

int lsprintf(char* buffer, std::size_t size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int length = vlsprintf(buffer, size, format, args);
  va_end(args);
  return length;
}

// ---- Character arrays ----------------------------------------------------

char* ovstrdup(const char* text) {
  if (!text) return nullptr;
  const std::size_t length = std::strlen(text);
  char* copy = new char[length + 1];
  std::memcpy(copy, text, length + 1);
  return copy;
}

char* SetStr(char*& target, const char* text) {
  if (!text) return target;
  char* copy = ovstrdup(text);  // before the release: text may lie in target
  delete[] target;
  target = copy;
  return target;
}

char* ConcatStr(char*& target, const char* text) {
  if (!text) return target;
  const std::size_t first = target ? std::strlen(target) : 0;
  const std::size_t second = std::strlen(text);
  char* joined = new char[first + second + 1];
  if (first) std::memcpy(joined, target, first);
  std::memcpy(joined + first, text, second + 1);
  delete[] target;
  target = joined;
  return target;
}

char* TrimWhiteSpace(char* text) {
  if (!text) return nullptr;
  const char* start = text;
  while (*start && IsSpace(*start)) ++start;
  std::size_t length = std::strlen(start);
  std::memmove(text, start, length + 1);
  while (length && IsSpace(text[length - 1])) text[--length] = '\0';
  return text;
}

const CString& Empty() {
  static const CString* empty = new CString;
  return *empty;
}

}  // namespace OvString
