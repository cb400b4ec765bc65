/*
 * Walks a date/time format once and turns a rejected one into an exception.
 */
#include "plot/views/PlotTextHelpers.h"

#include <cstring>

#include "utilities/Exception.h"

namespace OvPlot {

bool IsValidTimeFormat(const char* format) {
  if (!format) return false;
  static const char kConversions[] = "aAbBcCdDeFgGhHIjklmMnprRsStTuUVwWxXyYzZ%+";
  for (const char* p = format; *p; ++p) {
    if (*p != '%') continue;
    ++p;
    if (*p == 'E' || *p == 'O') ++p;
    // The end test comes first: strchr also finds the table's own terminating null, so a format
    // ending in "%" would pass without it.
    if (!*p || !std::strchr(kConversions, *p)) return false;
  }
  return true;
}

void CheckDateTimeFormat(const char* format) {
  if (!IsValidTimeFormat(format)) throw Exception(CString("Invalid date/time format."));
}

}  // namespace OvPlot
