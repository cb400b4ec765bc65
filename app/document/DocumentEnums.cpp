/*
 * Converts the project type and the sort order between int values and text through name tables, in
 * which a name's position is its value.
 */
#include "app/document/DocumentEnums.h"

#include <cstring>

namespace {

const char* const kProjectTypes[] = {"Basic", "Spectra", "Batch"};
const char* const kSortOrders[] = {"None", "Ascending", "Descending"};

template <std::size_t N>
CString NameOf(const char* const (&names)[N], int value) {
  // The sign is tested before the cast; -1 and, with three names, 3 give an empty text.
  return value >= 0 && static_cast<std::size_t>(value) < N ? CString(names[value]) : CString();
}

template <std::size_t N>
bool ParseName(const char* const (&names)[N], const char* text, int digitsUpTo, int& value) {
  if (text == nullptr) return false;
  for (std::size_t i = 0; i < N; ++i) {
    if (std::strcmp(text, names[i]) == 0) {
      value = static_cast<int>(i);
      return true;
    }
  }
  // One digit written as text, within the accepted range.
  if (text[0] >= '0' && text[0] - '0' <= digitsUpTo && text[1] == '\0') {
    value = text[0] - '0';
    return true;
  }
  return false;
}

}  // namespace

CString ProjectTypeToString(int value) { return NameOf(kProjectTypes, value); }
// The limit -1 shuts out digits, since even "0" gives 0, which is above it.
bool StringToProjectType(const char* text, int& value) { return ParseName(kProjectTypes, text, -1, value); }

CString SortOrderToString(int value) { return NameOf(kSortOrders, value); }
bool StringToSortOrder(const char* text, int& value) {
  // Handled here because the table has no empty name; null goes on to ParseName and is refused
  // there.
  if (text != nullptr && *text == '\0') {
    value = 0;
    return true;
  }
  return ParseName(kSortOrders, text, 2, value);
}
