/*
 * Builds the texts of series tables: labels by copying a template character by character, numbers
 * through snprintf. A caller's format reaches snprintf only after a scan has accepted it, with
 * "%g" standing in otherwise. Printing runs under a per-thread "C" locale that is put back on
 * return.
 */
#include "project/seriestables/SeriesText.h"

#include <clocale>
#include <cstdio>
#include <cstring>
#include <locale.h>
#include <string>

#include "workset/spec/ColumnTerm.h"

namespace SeriesText {

CString ExpandLabel(const char* labelTemplate, const char* value) {
  std::string out;
  if (labelTemplate == nullptr) return CString();
  bool filled = false;
  for (const char* p = labelTemplate; *p != '\0'; ++p) {
    if (p[0] == '%' && p[1] == '%') {
      out += '%';
      // Steps over the second "%", so "%%s" comes out as "%s" and does not take the value.
      ++p;
    } else if (p[0] == '%' && p[1] == 's' && !filled) {
      out += value != nullptr ? value : "";
      filled = true;
      ++p;
    } else {
      out += *p;
    }
  }
  return CString(out.c_str());
}

bool IsFloatFormat(const char* format) {
  if (format == nullptr) return false;
  int conversions = 0;
  for (const char* p = format; *p != '\0'; ++p) {
    if (*p != '%') continue;
    ++p;
    if (*p == '%') continue;
    while (*p != '\0' && std::strchr("-+ #0", *p) != nullptr) ++p;
    while (*p >= '0' && *p <= '9') ++p;
    if (*p == '.') {
      ++p;
      while (*p >= '0' && *p <= '9') ++p;
    }
    // The end test is needed because strchr also finds the terminating null. "%*f" and "%Lf" fail
    // here too; they would make snprintf expect other arguments.
    if (*p == '\0' || std::strchr("fFeEgGaA", *p) == nullptr) return false;
    ++conversions;
  }
  return conversions == 1;
}

const char* UsableFloatFormat(const char* format) { return IsFloatFormat(format) ? format : "%g"; }

namespace {

// The "C" locale for this thread while it lives.
class ClassicNumbers {
public:
  ClassicNumbers() {
    static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    // Stays null when the locale could not be created, and the destructor then restores nothing.
    previous = classic != static_cast<locale_t>(0) ? uselocale(classic) : static_cast<locale_t>(0);
  }
  ~ClassicNumbers() {
    if (previous != static_cast<locale_t>(0)) uselocale(previous);
  }
  ClassicNumbers(const ClassicNumbers&) = delete;
  ClassicNumbers& operator=(const ClassicNumbers&) = delete;

private:
  locale_t previous;
};

}  // namespace

CString FormatFloat(const char* format, double value) {
  const char* usable = UsableFloatFormat(format);
  ClassicNumbers classic;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  char small[64];
  const int length = std::snprintf(small, sizeof small, usable, value);
  if (length < 0) return CString();
  // The length excludes the terminator, so 63 characters still fit and 64 take the second pass.
  if (static_cast<std::size_t>(length) < sizeof small) return CString(small);
  std::string large(static_cast<std::size_t>(length) + 1, '\0');
  std::snprintf(large.data(), large.size(), usable, value);
#pragma GCC diagnostic pop
  large.resize(static_cast<std::size_t>(length));
  return CString(large.c_str());
}

CString CurrentTermName(const ColumnTerm& term, const NCVariables* variables, int alias) {
  // Relies on a copy of the term not carrying over its cached name.
  const ColumnTerm fresh(term);
  return CString(fresh.GetName(variables, alias));
}

}  // namespace SeriesText
