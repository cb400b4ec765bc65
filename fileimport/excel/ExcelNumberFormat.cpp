#include "fileimport/excel/ExcelNumberFormat.h"

#include <cctype>

namespace excelformat {

bool IsBuiltInDateFormat(int id) { return (id >= 14 && id <= 22) || (id >= 45 && id <= 47); }

double DayNumberFrom1904(double serial) { return serial >= 1 ? serial + 1462 : serial; }

namespace {

bool IsDateOrTimeCode(char c) {
  switch (std::tolower(static_cast<unsigned char>(c))) {
    case 'y': case 'm': case 'd': case 'h': case 's': return true;
    default: return false;
  }
}

// "[h]", "[mm]", "[ss]": a time that may pass 24 hours or 60 minutes.
bool IsElapsedTime(std::string_view inside) {
  if (inside.empty()) return false;
  const char first = static_cast<char>(std::tolower(static_cast<unsigned char>(inside[0])));
  if (first != 'h' && first != 'm' && first != 's') return false;
  for (const char c : inside)
    if (std::tolower(static_cast<unsigned char>(c)) != first) return false;
  return true;
}

}  // namespace

bool IsDateFormat(std::string_view format) {
  bool codes = false;
  bool afterSeconds = false;  // the last code was a second
  bool secondFractions = false;  // "s." seen: zeros are tenths, hundredths...
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (c == ';') break;  // the sections of negative numbers, zero and text
    if (c == '0' && secondFractions) continue;
    secondFractions = false;
    if (c == '.' && afterSeconds) {
      secondFractions = true;
      afterSeconds = false;
      continue;
    }
    if (c == '[') {
      const std::size_t close = format.find(']', i);
      if (close == std::string_view::npos) return false;
      if (IsElapsedTime(format.substr(i + 1, close - i - 1))) {
        codes = true;
        afterSeconds = std::tolower(static_cast<unsigned char>(format[i + 1])) == 's';
      } else {
        afterSeconds = false;
      }
      i = close;
      continue;
    }
    if (c == '"') {
      const std::size_t close = format.find('"', i + 1);
      if (close == std::string_view::npos) return false;
      i = close;
      afterSeconds = false;
      continue;
    }
    if (c == '\\' || c == '_' || c == '*') {
      ++i;  // the next character is shown or makes room, it is no code
      afterSeconds = false;
      continue;
    }
    if (c == '0' || c == '#' || c == '?') return false;
    if (IsDateOrTimeCode(c)) {
      codes = true;
      afterSeconds = std::tolower(static_cast<unsigned char>(c)) == 's';
      continue;
    }
    // Separators, AM/PM and other shown characters keep a run of seconds
    // codes ("ss") going only when they are seconds themselves.
    afterSeconds = false;
  }
  return codes;
}

}  // namespace excelformat
