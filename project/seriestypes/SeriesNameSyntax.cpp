/*
 * Reads the comma-separated parameter text of a series. Field cuts out one field and ReadWrapped
 * turns it into a number; the parsers return where the next field starts, or -1 at the end, so
 * that a caller can continue with the rest of the text. Missing or non-numeric fields read as 0
 * and raise no error. The closing functions turn item ids into positions counted from 1.
 */
#include "project/seriestypes/SeriesNameSyntax.h"

#include <string>

namespace SeriesNameSyntax {
namespace {

// Leading blanks, one sign, then digits up to the first non-digit; the
// value wraps in 32-bit unsigned arithmetic, so no text can overflow it.
Number ReadWrapped(const char* text, bool& negative) {
  negative = false;
  if (text == nullptr) return 0;
  while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r' || *text == '\f' || *text == '\v') ++text;
  // Takes one sign only: in "--5" the second sign ends the number, which reads as 0.
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  Number value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) value = value * 10u + static_cast<Number>(*text - '0');
  return value;
}

// The field from first up to (not including) the next comma, and the
// position after that comma (-1 when there is none).
std::string Field(const std::string& text, std::size_t first, int& next) {
  // Reached for an empty text or after a trailing comma, as in "M1,", where the next position
  // equals the length.
  if (first >= text.size()) {
    next = -1;
    return std::string();
  }
  const std::size_t comma = text.find(',', first);
  if (comma == std::string::npos) {
    next = -1;
    return text.substr(first);
  }
  next = static_cast<int>(comma + 1);
  return text.substr(first, comma - first);
}

}  // namespace

int ReadSigned(const char* text) {
  bool negative = false;
  const Number magnitude = ReadWrapped(text, negative);
  // "-1" has magnitude 1, wraps to 4294967295 and converts back to -1.
  return static_cast<int>(negative ? 0u - magnitude : magnitude);
}

Number ReadUnsigned(const char* text) {
  bool negative = false;
  const Number magnitude = ReadWrapped(text, negative);
  // "-1" and "4294967295" both give AllNumbers.
  return negative ? 0u - magnitude : magnitude;
}

int Parse(const CString& text, CString& source, int& component, Number& number, int& round) {
  const std::string& all = text.str();
  int next = 0;
  source = Field(all, 0, next);
  // Cleared before the first return, so a short text such as "M2,1" leaves number and round at 0.
  component = 0;
  number = 0;
  round = 0;
  if (next < 0) return -1;
  // The position is passed by value as the start and by reference as the result, so next can serve
  // as both. For "M2,1,0,0,3" the function ends by returning 9, the position of the 3.
  component = ReadSigned(Field(all, next, next).c_str());
  if (next < 0) return -1;
  number = ReadUnsigned(Field(all, next, next).c_str());
  if (next < 0) return -1;
  round = ReadSigned(Field(all, next, next).c_str());
  return next;
}

int ParseScaleTransform(const CString& text, bool& backTransformed, bool& unscaled) {
  const std::string& all = text.str();
  int next = 0;
  // The unscaled flag comes first in the text though second among the parameters. Only the value 1
  // switches it on; 2 counts as off.
  unscaled = ReadSigned(Field(all, 0, next).c_str()) == 1;
  backTransformed = false;
  if (next < 0) return -1;
  backTransformed = ReadSigned(Field(all, next, next).c_str()) == 1;
  return next;
}

int ParseInteger(const CString& text, int& value) {
  int next = 0;
  value = ReadSigned(Field(text.str(), 0, next).c_str());
  return next;
}

int ParseSecondNumber(const CString& text, Number& number) {
  int next = 0;
  number = ReadUnsigned(Field(text.str(), 0, next).c_str());
  return next;
}

void ParseIntList(const CString& text, std::vector<Number>& numbers) {
  const std::string& all = text.str();
  std::size_t at = 0;
  for (;;) {
    // One number: blanks, a sign, digits; then go on only past a comma.
    std::size_t end = at;
    while (end < all.size() && (all[end] == ' ' || all[end] == '\t')) ++end;
    if (end < all.size() && (all[end] == '+' || all[end] == '-')) ++end;
    while (end < all.size() && all[end] >= '0' && all[end] <= '9') ++end;
    // Pushed even without digits, so an empty text gives one 0 and "1," gives 1 and 0.
    numbers.push_back(ReadUnsigned(all.substr(at, end - at).c_str()));
    if (end >= all.size() || all[end] != ',') return;
    at = end + 1;
  }
}

// Unlike ParseIntList it continues after stray characters: "1,2x,3" gives 1, 2, 3 here but only 1,
// 2 there.
void ParseIntegerList(const CString& text, std::list<int>& numbers) {
  const std::string& all = text.str();
  std::size_t at = 0;
  for (;;) {
    const std::size_t comma = all.find(',', at);
    numbers.push_back(ReadSigned(all.substr(at, comma == std::string::npos ? std::string::npos : comma - at).c_str()));
    if (comma == std::string::npos) return;
    at = comma + 1;
  }
}

int DataSetNumber(const CString& source) {
  // The second character is not examined; the number starts at the third.
  if (source.GetLength() < 3 || source[0] != 'D') return -1;
  const int number = ReadSigned(source.GetString() + 2);
  return number >= 1 ? number : -1;
}

}  // namespace SeriesNameSyntax

void MapIDsToPositions(const std::vector<unsigned long>& items, const std::vector<std::uint32_t>& ids,
                       std::list<int>& positions) {
  for (const std::uint32_t id : ids) {
    // Searches from the back, so a duplicate item yields its last position, and an unknown id adds
    // nothing. Items 10, 20, 10 with ids 10, 30 give just 3, so positions can be shorter than ids.
    for (std::size_t i = items.size(); i > 0; --i) {
      if (items[i - 1] == id) {
        positions.push_back(static_cast<int>(i));
        break;
      }
    }
  }
}

void MapIDsToPositions(const NCIntegralVector<unsigned long, 0>& items, const std::vector<std::uint32_t>& ids,
                       std::list<int>& positions) {
  MapIDsToPositions(std::vector<unsigned long>(items.begin(), items.end()), ids, positions);
}
