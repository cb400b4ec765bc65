/*
 * Converts between the text of settings fields and doubles, and shows the tip for a refused
 * number.
 */
#include "glplotviews/settings/NumberFields.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

#include "guicomponents/InfoTipWnd.h"

namespace glguiutilities {

bool ParseNumber(const std::string& text, double& value) {
  const char* begin = text.c_str();
  while (*begin == ' ') ++begin;
  if (*begin == '\0') return false;
  static locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", nullptr);
  char* end = nullptr;
  double v = strtod_l(begin, &end, cLocale);
  while (end && *end == ' ') ++end;
  // Rejects trailing text such as "12a", and "1e999", which overflows to infinity. The caller's
  // value is left untouched on failure.
  if (end == begin || *end != '\0' || !std::isfinite(v)) return false;
  value = v;
  return true;
}

void RefuseNumber(const char* message) { InfoTipWnd::InfoTipMessageBox(message, 0, nullptr, 0, false); }

std::string FormatNumber(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", value);
  return buffer;
}

}  // namespace glguiutilities
