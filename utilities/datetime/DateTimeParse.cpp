#include "utilities/datetime/DateTimeParse.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <strings.h>

#include "platform/win/LocaleInfo.h"
#include "utilities/strings/CharClass.h"
#include "utilities/strings/OvString.h"

namespace OvTimeUtl {

namespace {

using charclass::IsDigit;
using charclass::IsLetter;
bool IsAlnum(char ch) { return IsLetter(ch) || IsDigit(ch); }

bool ToNumber(const std::string& value, int& number) {
  return OvString::ToInt(value.c_str(), number);
}

bool HasToken(const std::vector<CString>& tokens, const char* token) {
  for (const auto& t : tokens)
    if (t == token) return true;
  return false;
}

// Runs of digits or of letters; every other character ends a run.
std::vector<CString> CutIntoRuns(const std::string& text) {
  std::vector<CString> pieces;
  std::string piece;
  for (char ch : text) {
    if (!IsAlnum(ch)) {
      if (!piece.empty()) pieces.emplace_back(piece);
      piece.clear();
      continue;
    }
    if (!piece.empty() && IsDigit(piece.back()) != IsDigit(ch)) {
      pieces.emplace_back(piece);
      piece.clear();
    }
    piece += ch;
  }
  if (!piece.empty()) pieces.emplace_back(piece);
  return pieces;
}

// The first three characters against a table of English abbreviations.
int MatchAbbreviation(const std::string& value, const char* const* names, const int* indices,
                      int count) {
  if (value.size() < 3) return -1;
  for (int i = 0; i < count; ++i)
    if (strncasecmp(value.c_str(), names[i], 3) == 0) return indices[i];
  return -1;
}

std::vector<std::string> SplitAtSpaces(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (char ch : text) {
    if (ch == ' ') {
      words.push_back(word);
      word.clear();
    } else {
      word += ch;
    }
  }
  words.push_back(word);
  return words;
}

// "HH:MM:SS" with two digits each.
bool ReadClock(const std::string& word, int& hour, int& minute, int& second) {
  if (word.size() != 8 || word[2] != ':' || word[5] != ':') return false;
  for (int i : {0, 1, 3, 4, 6, 7})
    if (!IsDigit(word[i])) return false;
  hour = (word[0] - '0') * 10 + (word[1] - '0');
  minute = (word[3] - '0') * 10 + (word[4] - '0');
  second = (word[6] - '0') * 10 + (word[7] - '0');
  return true;
}

}  // namespace

std::vector<CString> GetFormatTokens(const std::string& format) {
  std::vector<CString> tokens;
  std::string token;
  char previous = ' ';
  std::size_t i = 0;
  while (i < format.size()) {
    const char ch = format[i];
    if (token.empty() || ch == previous || i == 0) {
      if (IsLetter(ch)) token += ch;
      previous = ch;
      ++i;
    } else {
      tokens.emplace_back(token);
      token.clear();
    }
  }
  if (!token.empty()) tokens.emplace_back(token);
  return tokens;
}

void GetDateTimeLiterally(const std::string& text, const std::string& format,
                          std::vector<CString>& formatTokens, std::vector<CString>& valueTokens) {
  formatTokens = GetFormatTokens(format);
  valueTokens.clear();
  std::size_t pos = 0;
  for (std::size_t i = 0; i < formatTokens.size(); ++i) {
    while (pos < text.size() && !IsAlnum(text[pos])) ++pos;
    const std::size_t width = static_cast<std::size_t>(formatTokens[i].GetLength());
    const std::size_t left = text.size() - pos;
    const bool last = i + 1 == formatTokens.size();
    if (!last && left < width) break;
    const std::size_t take = left < width ? left : width;
    if (take == 0) break;
    valueTokens.emplace_back(text.substr(pos, take));
    pos += take;
  }
}

bool GetParsedDate(const std::vector<CString>& formatTokens, const std::vector<CString>& valueTokens,
                   SimpDateTime& result) {
  if (formatTokens.empty() || valueTokens.empty()) return false;
  result.Reset();
  const std::size_t n = std::min(formatTokens.size(), valueTokens.size());
  for (std::size_t i = 0; i < n; ++i) {
    const std::string token = formatTokens[i].str();
    const std::string value = valueTokens[i].str();
    if (token.empty()) continue;
    switch (token[0]) {
      case 'y': result.SetYear(static_cast<short>(GetYear(value, token))); break;
      case 'M': result.SetMonth(static_cast<short>(GetMonth(value))); break;
      case 'd':
        if (token == "ddd")
          result.SetWeekday(static_cast<short>(DayTextToIndex(value)));
        else
          result.SetDay(static_cast<short>(GetDay(value)));
        break;
      case 'H': result.SetHour(static_cast<short>(GetHour(value, std::string()))); break;
      case 'h': {
        const CString* ampm = nullptr;
        for (std::size_t j = 0; j < n; ++j) {
          if (formatTokens[j] == "tt") {
            ampm = &valueTokens[j];
            break;
          }
        }
        if (ampm == nullptr) return false;
        result.SetHour(static_cast<short>(GetHour(value, ampm->str())));
        break;
      }
      case 'm': result.SetMinute(static_cast<short>(GetMinute(value))); break;
      case 's': result.SetSecond(static_cast<short>(GetSecond(value))); break;
      case 'f': result.SetMillisec(GetFractionalSecond(value)); break;
      default: break;
    }
  }
  return true;
}

bool ParseDateTimeUsingCustomFormat(const std::string& text, const std::string& format,
                                    SimpDateTime& result) {
  const std::vector<CString> tokens = GetFormatTokens(format);
  const bool runs = (HasToken(tokens, "d") && !HasToken(tokens, "dd")) ||
                    (HasToken(tokens, "h") && !HasToken(tokens, "hh")) ||
                    (HasToken(tokens, "H") && !HasToken(tokens, "HH"));
  std::vector<CString> formatTokens, valueTokens;
  if (runs) {
    formatTokens = tokens;
    valueTokens = CutIntoRuns(text);
  } else {
    GetDateTimeLiterally(text, format, formatTokens, valueTokens);
  }
  if (!GetParsedDate(formatTokens, valueTokens, result)) return false;
  if (!CheckIfValidDate(result)) return false;
  return result.IsYearValid() && result.IsMonthValid() && result.IsDayValid() &&
         result.IsHourValid() && result.IsMinuteValid() && result.IsSecondValid() &&
         result.IsMilliSecValid();
}

bool ParseDateTimeUsingLocale(const std::string& text, CString& usedFormat, SimpDateTime& result) {
  const std::string format = OvGetUserDatePicture(true) + " " + OvGetUserTimePicture();
  if (!ParseDateTimeUsingCustomFormat(text, format, result)) return false;
  usedFormat = format;
  return true;
}

bool ParseDateTimeUsingAsctime(const std::string& text, CString& usedFormat, SimpDateTime& result) {
  usedFormat.Empty();
  const std::vector<std::string> words = SplitAtSpaces(text);
  if (words.size() < 5) return false;
  const int weekday = DayTextToIndex(words[0]);
  if (weekday == -1) return false;
  // A missing month word is as bad as a wrong one.
  const int month = MonthTextToIndex(words[1]);
  if (month < 1) return false;
  int day = 0;
  if (!ToNumber(words[2], day)) return false;
  int hour = 0, minute = 0, second = 0;
  if (!ReadClock(words[3], hour, minute, second)) return false;
  usedFormat = "ddd MMM dd HH:mm:ss yyyy";
  std::size_t yearStart = 0;
  for (int spaces = 0; spaces < 4; ++spaces) yearStart = text.find(' ', yearStart) + 1;
  int year = 0;
  if (!ToNumber(text.substr(yearStart, 4), year)) return false;
  result.Set(static_cast<short>(year), static_cast<short>(month), static_cast<short>(day),
             static_cast<short>(weekday), static_cast<short>(hour), static_cast<short>(minute),
             static_cast<short>(second), NotDefined);
  return CheckIfValidDate(result) && result.IsOK();
}

int GetYear(const std::string& value, const std::string& token) {
  if (value.empty()) return NotDefined;
  if (value.size() != 2 && value.size() != 4) return NotValid;
  int number = 0;
  if (!ToNumber(value, number) || number < 0) return NotValid;
  if (number < 100 && token.size() != 2) return NotValid;
  if (number > 100 && token.size() != 4) return NotValid;
  if (number >= 100) return number;
  const double limit = OvGetTwoDigitYearMax();
  if (limit < 1099) return NotValid;
  const double century = limit / 100.0;
  const double whole = std::floor(century);
  const int lastTwo = static_cast<int>((century - whole) * 100.0 + 0.5);
  if (number > lastTwo) return number + 100 * static_cast<int>(std::floor((limit - 99) / 100.0));
  return number + 100 * static_cast<int>(whole);
}

int GetMonth(const std::string& value) {
  if (value.empty()) return 1;
  int number = 0;
  if (ToNumber(value, number)) return (number >= 1 && number <= 12) ? number : NotValid;
  if (value.size() > 2) return MonthTextToIndex(value);
  return NotValid;
}

int GetDay(const std::string& value) {
  if (value.empty()) return 1;
  int number = 0;
  if (ToNumber(value, number) && number >= 1 && number <= 31) return number;
  return NotValid;
}

int GetHour(const std::string& value, const std::string& ampm) {
  if (value.empty()) return 0;
  int number = 0;
  if (!ToNumber(value, number) || number < 0) return NotValid;
  if (ampm.empty()) return number <= 23 ? number : NotValid;
  if (number > 12) return NotValid;
  if (ampm == "pm" || ampm == "PM") return number == 12 ? 12 : number + 12;
  if (ampm == "am" || ampm == "AM") return number == 12 ? 0 : number;
  return NotValid;
}

int GetMinute(const std::string& value) {
  if (value.empty()) return 0;
  int number = 0;
  if (ToNumber(value, number) && number >= 0 && number <= 59) return number;
  return NotValid;
}

int GetSecond(const std::string& value) { return GetMinute(value); }

int GetFractionalSecond(const std::string& value) {
  if (value.empty()) return 0;
  if (value.size() > 3) return NotValid;
  for (char ch : value)
    if (!IsDigit(ch)) return NotValid;
  int number = 0;
  if (!ToNumber(value, number)) return NotValid;
  for (std::size_t i = value.size(); i < 3; ++i) number *= 10;
  return number <= 999 ? number : NotValid;
}

int MonthTextToIndex(const std::string& value) {
  if (value.empty()) return NotDefined;
  static const char* const names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  static const int indices[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  return MatchAbbreviation(value, names, indices, 12);
}

int DayTextToIndex(const std::string& value) {
  static const char* const names[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
  static const int indices[] = {1, 2, 3, 4, 5, 6, 0};
  return MatchAbbreviation(value, names, indices, 7);
}

int GetDayIndex(const std::string& value) {
  if (value.empty()) return NotDefined;
  if (value.size() == 3) return DayTextToIndex(value);
  return NotValid;
}

}  // namespace OvTimeUtl
