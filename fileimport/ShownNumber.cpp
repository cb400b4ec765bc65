/*
 * Normalizes a cell's text to a number in C form and accepts it only if, narrowed to float, it
 * equals the cell's value; text and number may already be overwritten when the answer is false.
 */
#include "fileimport/ShownNumber.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <system_error>

bool ShownNumber(const char* cellText, float value, std::string& text, double& number) {
  if (cellText == nullptr) return false;
  const char* begin = cellText;
  const char* end = begin + std::strlen(begin);
  while (begin < end && *begin == ' ') ++begin;
  while (end > begin && end[-1] == ' ') --end;
  // from_chars takes no leading plus.
  if (begin < end && *begin == '+') ++begin;
  if (begin == end) return false;
  text.assign(begin, end);
  if (text.find('.') == std::string::npos && std::count(text.begin(), text.end(), ',') == 1)
    text[text.find(',')] = '.';
  const char* last = text.c_str() + text.size();
  const auto result = std::from_chars(text.c_str(), last, number);
  // For "100000001" the narrowing gives 100000000, which matches the cell's float, while number
  // keeps all the digits.
  return result.ec == std::errc() && result.ptr == last && static_cast<float>(number) == value;
}
